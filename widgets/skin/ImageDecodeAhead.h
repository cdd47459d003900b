#pragma once

#include <juce_graphics/juce_graphics.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

/** Decodes images on a worker thread ahead of their first drawing, so that a
    window about to show its largest art finds the pixels ready instead of
    decoding them in its first paint. A skin image decodes once, whoever asks
    first: a paint that comes before the worker waits for the decode in
    progress instead of making its own. Images still queued when this goes are
    left to be decoded when first drawn.

    add is called on the message thread; the worker starts with the first
    image and is joined when this goes. */
class ImageDecodeAhead
{
public:
    ImageDecodeAhead() = default;
    ~ImageDecodeAhead();

    void add (const juce::Image& image);

private:
    void decodeQueued();

    std::mutex lock;
    std::condition_variable queued;
    std::deque<juce::Image> images;
    bool stopping = false;
    std::thread worker;

    JUCE_DECLARE_NON_COPYABLE (ImageDecodeAhead)
};
