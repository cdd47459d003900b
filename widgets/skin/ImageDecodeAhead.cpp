/*
 * Hands images through a locked queue to one worker thread, which reads their pixels outside the
 * lock, so add never waits for a decode.
 */
#include "widgets/skin/ImageDecodeAhead.h"

ImageDecodeAhead::~ImageDecodeAhead()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        stopping = true;
        images.clear();
    }
    queued.notify_one();
    if (worker.joinable())
        worker.join();
}

void ImageDecodeAhead::add (const juce::Image& image)
{
    if (! image.isValid())
        return;
    {
        const std::lock_guard<std::mutex> guard (lock);
        images.push_back (image);
    }
    queued.notify_one();
    // The image is queued before the thread starts, and the worker tests the queue before it
    // sleeps, so the notify above cannot be missed.
    if (! worker.joinable())
        worker = std::thread ([this]
                              { decodeQueued(); });
}

void ImageDecodeAhead::decodeQueued()
{
    for (;;)
    {
        juce::Image next;
        {
            std::unique_lock<std::mutex> guard (lock);
            queued.wait (guard, [this]
                         { return stopping || ! images.empty(); });
            // Tested before the queue, so a stop wins over waiting images.
            if (stopping)
                return;
            next = std::move (images.front());
            images.pop_front();
        }
        // Reading the pixels is what decodes them.
        const juce::Image::BitmapData pixels (next, juce::Image::BitmapData::readOnly);
    }
}
