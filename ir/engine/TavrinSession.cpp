/*
 * Holds the IR slots, their mixer settings and the document state that the mix engine reads, all
 * behind one re-entrant lock. Files are read through the batch loader before the lock is taken;
 * the resulting records are then copied into slots and conditioned there. Saved slots whose IR
 * does not load go to a side list, so a later save writes them back and a relocation can still
 * restore them. Edits end in markChanged, which sets the unsaved and mix flags, moves the revision
 * on and fires the signal that wakes the engine.
 */
#include "ir/engine/TavrinSession.h"

#include "base/IRGeometry.h"
#include "base/ThreadCheck.h"
#include "ir/core/IRBatchLoader.h"
#include "ir/core/IRRecord.h"
#include "ir/engine/SessionFile.h"

#include <algorithm>
#include <cmath>

const char* const TavrinSession::fileExtension = ".cls";
// Serves as the default file's name, as the title while no file exists on disk, and as the session
// name after a reset.
const char* const TavrinSession::newSessionName = "New Session";

namespace
{
// A loaded IR is faded and normalised over at most this many samples.
constexpr int conditionedLength = IRGeometry::keptSamples;
constexpr auto processingModeWithoutPreferences = ProcessingMode::none;
// The user interface shows these as they are.
const char* const invalidFileMessage = "Invalid session file.";
// Stands alone when no file was given; after a failed write the reason follows it, below a blank
// line.
const char* const saveFailedMessage = "The session could not be saved.";
} // namespace

// No lock is needed here, as no other thread can reach the session yet. The default file depends
// on the owner, which the initialiser list has already set.
TavrinSession::TavrinSession (MixerOwner* ownerToUse)
    : owner (ownerToUse)
{
    defaultFile = defaultSessionFile();
    documentFile = defaultFile;
    const auto mode = defaultProcessingMode();
    for (int i = 0; i < numSlots; ++i)
        slots[(size_t) i].resetNew (i, mode);
}

// The owner is asked on every call, so a changed preference reaches the slots that are reset or
// filled afterwards. Empty mixer slots that already hold the old mode are updated by
// applyDefaultProcessingMode.
ProcessingMode TavrinSession::defaultProcessingMode() const
{
    if (owner == nullptr)
        return processingModeWithoutPreferences;
    return owner->getDefaultProcessingMode();
}

// Without an owner the result is an empty File, which getDocumentTitle turns into the new session
// name.
juce::File TavrinSession::defaultSessionFile() const
{
    if (owner == nullptr)
        return {};

    const auto folderText = owner->getLastSessionFolder();
    auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // The remembered folder counts only if it is absolute and still exists. If it has been deleted
    // since, the home folder is used, giving a file called "New Session" there, without an
    // extension.
    if (folderText.isNotEmpty() && juce::File::isAbsolutePath (folderText) && juce::File (folderText).isDirectory())
        folder = juce::File (folderText);
    return folder.getChildFile (newSessionName);
}

// Document -----------------------------------------------------------------

juce::String TavrinSession::getDocumentTitle() const
{
    const juce::ScopedLock sl (lock);
    // The path alone is not enough: a session that was never saved already has a default path, and
    // a saved file may have been deleted. Both cases show the new session name.
    if (documentFile != juce::File() && documentFile.existsAsFile())
        return documentFile.getFileName();
    return newSessionName;
}

juce::File TavrinSession::getFile() const
{
    const juce::ScopedLock sl (lock);
    return documentFile;
}

// Tells a file the user saved or loaded from the default path, which getFile returns in the same
// way. Only a successful save or load raises the flag; resetSession lowers it.
bool TavrinSession::hasOwnFile() const
{
    const juce::ScopedLock sl (lock);
    return ownFile;
}

juce::String TavrinSession::getSessionName() const
{
    const juce::ScopedLock sl (lock);
    return sessionName;
}

// Lists only the paths that named no file, each once even if several slots used it. The remaining
// failures are reported by getUnreadableFiles.
juce::StringArray TavrinSession::getMissingFiles() const
{
    const juce::ScopedLock sl (lock);
    juce::StringArray paths;
    for (const auto& slot : notLoadedSlots)
        if (slot.error == IRErrorCode::noSuchFile)
            paths.addIfNotAlreadyThere (slot.saved.parameters.path);
    return paths;
}

std::vector<TavrinSession::UnreadableFile> TavrinSession::getUnreadableFiles() const
{
    const juce::ScopedLock sl (lock);
    std::vector<UnreadableFile> files;
    for (const auto& slot : notLoadedSlots)
    {
        const auto& path = slot.saved.parameters.path;
        // Several slots may share one file, so a path is listed once, with the error of the first
        // slot that has it.
        const auto listed = std::any_of (files.begin(), files.end(), [&path] (const UnreadableFile& file)
                                         { return file.path == path; });
        if (slot.error != IRErrorCode::noSuchFile && ! listed)
            files.push_back ({ path, slot.error });
    }
    return files;
}

// Call it with the lock held and drop the pointer before releasing it: it points into the vector,
// and erasing or adding entries invalidates it.
const TavrinSession::NotLoadedSlot* TavrinSession::findNotLoadedSlot (unsigned index) const
{
    for (const auto& slot : notLoadedSlots)
        if ((unsigned) slot.saved.number == index)
            return &slot;
    return nullptr;
}

// Answers for every slot on the side list, unreadable files included, not just for files that were
// not found. Empty when the slot has no entry; isSlotUnreadable tells the two kinds apart.
juce::String TavrinSession::getMissingSlotPath (unsigned index) const
{
    const juce::ScopedLock sl (lock);
    const auto* slot = findNotLoadedSlot (index);
    return slot != nullptr ? slot->saved.parameters.path : juce::String();
}

bool TavrinSession::isSlotUnreadable (unsigned index) const
{
    const juce::ScopedLock sl (lock);
    const auto* slot = findNotLoadedSlot (index);
    return slot != nullptr && slot->error != IRErrorCode::noSuchFile;
}

// The caller holds the lock and reports the change itself. Entries go whatever their error was, so
// an unreadable file is forgotten too.
void TavrinSession::forgetMissingSlot (int slotNumber)
{
    notLoadedSlots.erase (std::remove_if (notLoadedSlots.begin(), notLoadedSlots.end(), [slotNumber] (const NotLoadedSlot& slot)
                                          { return slot.saved.number == slotNumber; }),
                          notLoadedSlots.end());
}

// Loads the replacement once and restores every slot that was missing this path, each with its
// saved settings and channel. On false nothing has changed, and the slots stay on the list for
// another try.
bool TavrinSession::relocateMissingFile (const juce::String& missingPath, const juce::File& replacement)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    if (! getMissingFiles().contains (missingPath))
        return false;

    // The file is read before the lock is taken, so a slow disk does not hold up the engine's
    // cycle.
    IRBatchLoader loader (juce::StringArray (replacement.getFullPathName()));
    loader.loadAllFiles();
    juce::Array<IRRecord*> records;
    loader.getRecords (records);
    if (records.size() != 1 || ! records[0]->ok)
        return false;

    const auto mode = defaultProcessingMode();
    {
        const juce::ScopedLock sl (lock);
        for (auto it = notLoadedSlots.begin(); it != notLoadedSlots.end();)
        {
            if (it->saved.parameters.path != missingPath || it->error != IRErrorCode::noSuchFile)
            {
                ++it;
                continue;
            }
            // A slot the user has filled since keeps what it holds.
            if (! isLoaded (slots[(size_t) it->saved.number]))
                restoreSlot (it->saved, *records[0], mode);
            // The entry goes even when its slot was left alone, since a save would otherwise write
            // two slots with the same number. erase returns the next element, which is why only
            // the skipping branch advances the iterator.
            it = notLoadedSlots.erase (it);
        }
    }
    markChanged();
    return true;
}

juce::Result TavrinSession::saveDocument (const juce::File& file)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    SessionFile::Content content;
    {
        // Everything to be written is copied under the lock, and the file is written after it is
        // released, so the engine does not wait for the disk.
        const juce::ScopedLock sl (lock);
        content.serialMix = serialMix;
        for (const auto& slot : slots)
            if (isLoaded (slot))
                content.slots.push_back ({ slot.parameters.index, slot.channel, slot.parameters });
        // A slot whose IR was not found is the user's still: it goes back
        // as the file had it, for when the IR is found again.
        for (const auto& slot : notLoadedSlots)
            content.slots.push_back (slot.saved);
        // Loaded slots were added first and not-loaded ones after them, so the numbers can be out
        // of order: slots 0 and 3 loaded with slot 1 missing gives 0, 3, 1, which becomes 0, 1, 3.
        std::stable_sort (content.slots.begin(), content.slots.end(), [] (const SessionFile::Slot& a, const SessionFile::Slot& b)
                          { return a.number < b.number; });
    }

    if (file == juce::File())
        return juce::Result::fail (saveFailedMessage);
    // A failed write returns before any document state is touched: the session keeps its old file
    // and name and still counts as unsaved.
    if (const auto written = SessionFile::write (file, content); written.failed())
        return juce::Result::fail (juce::String (saveFailedMessage) + "\n\n" + written.getErrorMessage());

    const juce::ScopedLock sl (lock);
    documentFile = file;
    ownFile = true;
    sessionName = file.getFileNameWithoutExtension();
    unsaved = false;
    mixChanged = true;
    // Saving alters no slot, so the revision moves on without the change signal.
    ++revision;
    return juce::Result::ok();
}

juce::Result TavrinSession::loadDocument (const juce::File& file)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    SessionFile::Content content;
    if (file == juce::File())
        return juce::Result::fail (invalidFileMessage);
    // The current session is cleared only further down, so a file that cannot be read leaves it as
    // it was.
    if (const auto read = SessionFile::read (file, content); read.failed())
        return juce::Result::fail (juce::String (invalidFileMessage) + "\n\n" + read.getErrorMessage());

    // Only paths of this system name a file here: another system's is taken
    // as a file that is missing, which the user can locate.
    juce::StringArray paths;
    // The path list must match the loop that consumes the records: same order, same absolute-path
    // test, and duplicates kept. Dropping a repeated path here would shift every later record to
    // the wrong slot.
    for (const auto& slot : content.slots)
        if (juce::File::isAbsolutePath (slot.parameters.path))
            paths.add (slot.parameters.path);

    IRBatchLoader loader (paths);
    loader.loadAllFiles();
    juce::Array<IRRecord*> records;
    loader.getRecords (records);

    const auto mode = defaultProcessingMode();
    const juce::ScopedLock sl (lock);
    // This already fires the change signal, but the lock is held until the load is complete, so a
    // woken cycle cannot read a half-filled session.
    resetAllSlots();
    notLoadedSlots.clear();
    serialMix = content.serialMix;

    int nextRecord = 0;
    for (const auto& saved : content.slots)
    {
        // nextRecord advances only for absolute paths. With /a.ir, C:\b.ir and /c.ir on macOS the
        // loader gets two paths: the first slot takes record 0, the second gets null, the third
        // takes record 1. An index past the end also gives null, as juce::Array returns a default
        // value there.
        auto* record = juce::File::isAbsolutePath (saved.parameters.path) ? records[nextRecord++] : nullptr;
        // No record at all counts as a missing file, which puts the slot within reach of
        // relocateMissingFile. Any other error keeps its own code and shows up as unreadable.
        if (record == nullptr || ! record->ok)
            notLoadedSlots.push_back ({ saved, record != nullptr ? record->errorCode : IRErrorCode::noSuchFile });
        else
            restoreSlot (saved, *record, mode);
    }

    documentFile = file;
    ownFile = true;
    sessionName = file.getFileNameWithoutExtension();
    unsaved = false;
    mixChanged = true;
    // markChanged would not do here: it would flag the session just loaded as unsaved.
    signalChange();
    return juce::Result::ok();
}

// Slot settings --------------------------------------------------------------

void TavrinSession::markChanged()
{
    // The lock is re-entrant, so callers that already hold it, such as setSerialMix and loadSlots,
    // may call this directly.
    const juce::ScopedLock sl (lock);
    unsaved = true;
    mixChanged = true;
    signalChange();
}

// Swapped under the lock that signalChange's callers hold, so the old callback is never replaced
// in the middle of a call.
void TavrinSession::setChangeSignal (std::function<void()> signal)
{
    const juce::ScopedLock sl (lock);
    changeSignal = std::move (signal);
}

// Call it with the lock held. The callback therefore runs inside the session lock: it has to be
// brief and must not take the engine's mix lock, which comes before this one in the lock order.
void TavrinSession::signalChange() const
{
    ++revision;
    if (changeSignal)
        changeSignal();
}

// The common path of the slot setters. The setter runs under the lock, so a reader sees the slot
// before or after the edit, never between. The index is unsigned, so a negative number converted
// by the caller becomes huge and fails the range test.
template <typename Setter>
void TavrinSession::editSlot (unsigned index, Setter&& setter)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    if (index < (unsigned) numSlots)
    {
        const juce::ScopedLock sl (lock);
        setter (slots[index]);
    }
    // A refused index marks the session too: the user interface then reads
    // back what the slots really hold.
    markChanged();
}

bool TavrinSession::getSlotParameters (unsigned index, SlotParameters& out) const
{
    if (index >= (unsigned) numSlots)
        return false;
    const juce::ScopedLock sl (lock);
    out = slots[index].parameters;
    return true;
}

// For a slot whose IR did not load, this gives the settings the session file had for it, so the
// user still sees them; getSlotParameters gives what the slot itself holds.
bool TavrinSession::getShownSlotParameters (unsigned index, SlotParameters& out) const
{
    if (! getSlotParameters (index, out))
        return false;
    const juce::ScopedLock sl (lock);
    if (const auto* notLoaded = findNotLoadedSlot (index))
    {
        // Only this copy is limited to the mixer's ranges. The saved entry keeps its values, so
        // saving the session writes them back unaltered. Index, path, name and source stay the
        // slot's own; the saved path comes from getMissingSlotPath.
        auto saved = notLoaded->saved.parameters.limitedToMixerRanges();
        saved.index = out.index;
        saved.path = out.path;
        saved.name = out.name;
        saved.isWavSource = out.isWavSource;
        out = saved;
    }
    return true;
}

// NaN and infinity are dropped before editSlot, so unlike a refused index they do not mark the
// session. A finite value is stored as given, without limiting. The dephase, delay, low-cut and
// high-cut setters follow the same rule.
void TavrinSession::setSlotLevel (unsigned index, double levelDb)
{
    if (std::isfinite (levelDb))
        editSlot (index, [levelDb] (SessionSlot& s)
                  { s.parameters.level = levelDb; });
}

void TavrinSession::setSlotProcessingMode (unsigned index, ProcessingMode mode)
{
    editSlot (index, [mode] (SessionSlot& s)
              { s.parameters.processingMode = mode; });
}

void TavrinSession::setSlotDephase (unsigned index, double dephase)
{
    if (std::isfinite (dephase))
        editSlot (index, [dephase] (SessionSlot& s)
                  { s.parameters.dephase = dephase; });
}

void TavrinSession::setSlotDelay (unsigned index, double delayMs)
{
    if (std::isfinite (delayMs))
        editSlot (index, [delayMs] (SessionSlot& s)
                  { s.parameters.delay = delayMs; });
}

void TavrinSession::setSlotLowCut (unsigned index, double hz)
{
    if (std::isfinite (hz))
        editSlot (index, [hz] (SessionSlot& s)
                  { s.parameters.lowCut = hz; });
}

void TavrinSession::setSlotHighCut (unsigned index, double hz)
{
    if (std::isfinite (hz))
        editSlot (index, [hz] (SessionSlot& s)
                  { s.parameters.highCut = hz; });
}

void TavrinSession::setSlotPhaseInverted (unsigned index, bool inverted)
{
    editSlot (index, [inverted] (SessionSlot& s)
              { s.parameters.phaseInverted = inverted; });
}

void TavrinSession::setSlotMuted (unsigned index, bool muted)
{
    editSlot (index, [muted] (SessionSlot& s)
              { s.parameters.muted = muted; });
}

void TavrinSession::setSlotSoloed (unsigned index, bool soloed)
{
    editSlot (index, [soloed] (SessionSlot& s)
              { s.parameters.soloed = soloed; });
}

void TavrinSession::setSlotName (unsigned index, const juce::String& name)
{
    editSlot (index, [&name] (SessionSlot& s)
              { s.parameters.name = name; });
}

double TavrinSession::getSlotDephase (unsigned index) const
{
    if (index >= (unsigned) numSlots)
        return 0.0;
    const juce::ScopedLock sl (lock);
    return slots[index].parameters.dephase;
}

double TavrinSession::getSlotDelay (unsigned index) const
{
    if (index >= (unsigned) numSlots)
        return 0.0;
    const juce::ScopedLock sl (lock);
    return slots[index].parameters.delay;
}

// A refused index gives the constant from SlotParameters, not 0 as for dephase and delay;
// getSlotHighCut does likewise with its own constant.
double TavrinSession::getSlotLowCut (unsigned index) const
{
    if (index >= (unsigned) numSlots)
        return SlotParameters::lowCutOffHz;
    const juce::ScopedLock sl (lock);
    return slots[index].parameters.lowCut;
}

double TavrinSession::getSlotHighCut (unsigned index) const
{
    if (index >= (unsigned) numSlots)
        return SlotParameters::highCutOffHz;
    const juce::ScopedLock sl (lock);
    return slots[index].parameters.highCut;
}

// A refused index leaves out untouched, so the caller should pass an empty string if it wants to
// tell. getSlotName behaves the same way.
void TavrinSession::getSlotPath (unsigned index, juce::String& out) const
{
    if (index >= (unsigned) numSlots)
        return;
    const juce::ScopedLock sl (lock);
    out = slots[index].parameters.path;
}

void TavrinSession::getSlotName (unsigned index, juce::String& out) const
{
    if (index >= (unsigned) numSlots)
        return;
    const juce::ScopedLock sl (lock);
    out = slots[index].parameters.name;
}

int TavrinSession::getSlotLength (unsigned index) const
{
    if (index >= (unsigned) numSlots)
        return 0;
    const juce::ScopedLock sl (lock);
    return slots[index].length;
}

int TavrinSession::getSlotChannel (unsigned index) const
{
    if (index >= (unsigned) numSlots)
        return 1;
    const juce::ScopedLock sl (lock);
    return slots[index].channel;
}

bool TavrinSession::isSlotRawDump (unsigned index) const
{
    if (index >= (unsigned) numSlots)
        return false;
    const juce::ScopedLock sl (lock);
    return slots[index].isRawDump;
}

bool TavrinSession::isSlotFileDataLoaded (unsigned index) const
{
    if (index >= (unsigned) numSlots)
        return false;
    const juce::ScopedLock sl (lock);
    return slots[index].isFileDataLoaded;
}

bool TavrinSession::isSlotProcessed (unsigned index) const
{
    if (index >= (unsigned) numSlots)
        return false;
    const juce::ScopedLock sl (lock);
    return slots[index].isProcessed;
}

bool TavrinSession::hasSlotMetadata (unsigned index) const
{
    if (index >= (unsigned) numSlots)
        return false;
    const juce::ScopedLock sl (lock);
    return slots[index].hasMetadata;
}

// out is written only when the result is true; otherwise it keeps whatever the caller had in it.
bool TavrinSession::getSlotMetadata (unsigned index, IRMetadata& out) const
{
    if (index >= (unsigned) numSlots)
        return false;
    const juce::ScopedLock sl (lock);
    if (slots[index].hasMetadata)
        out = slots[index].metadata;
    return slots[index].hasMetadata;
}

// Metadata is not among the things saveDocument collects, and it does not alter the samples, so
// neither the unsaved nor the mix flag is set and the engine is not woken. Only the revision
// moves.
void TavrinSession::setSlotMetadata (unsigned index, const IRMetadata& metadata)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    if (index >= (unsigned) numSlots)
        return;
    const juce::ScopedLock sl (lock);
    slots[index].metadata = metadata;
    slots[index].hasMetadata = true;
    ++revision;
}

// The lock covers just the lookup. Whoever reads or writes the samples must hold the session lock
// for as long as the pointer is used, as encodeSlotForDevice does, because a load overwrites the
// same buffers. Null for a refused slot or buffer number.
double* TavrinSession::getSlotBuffer (unsigned index, int which)
{
    if (index >= (unsigned) numSlots || which < SessionSlot::sourceBuffer || which > SessionSlot::processedBuffer)
        return nullptr;
    const juce::ScopedLock sl (lock);
    return slots[index].buffers[which].data();
}

// Casting const away is fine here because the other overload changes nothing; it keeps the range
// test in one place.
const double* TavrinSession::getSlotBuffer (unsigned index, int which) const
{
    return const_cast<TavrinSession*> (this)->getSlotBuffer (index, which);
}

// Goes up each time fillSlot puts samples in, so a reader that remembers the number can notice new
// content without comparing buffers, even when the same path is loaded again.
juce::uint32 TavrinSession::getSlotContentVersion (unsigned index) const
{
    if (index >= (unsigned) numSlots)
        return 0;
    const juce::ScopedLock sl (lock);
    return slots[index].contentVersion;
}

// Slot loading ---------------------------------------------------------------

void TavrinSession::fillSlot (int slotNumber, const IRRecord& record, ProcessingMode defaultMode)
{
    // The caller holds the lock, passes a valid slot number and signals the change afterwards.
    auto& slot = slots[(size_t) slotNumber];
    auto& p = slot.parameters;
    // Asked before the record's fields go in, while the slot still shows whether it held an IR.
    // Replacing the IR of a loaded slot thus keeps its level, filters and other settings; an empty
    // slot starts from the defaults.
    if (! isLoaded (slot))
        p.resetMixerSettings (defaultMode);

    p.index = slotNumber;
    p.path = record.path;
    p.name = record.name;
    // The two halves of a stereo file would otherwise share one name: "Cab" becomes "L-Cab" or
    // "R-Cab". Mono names stay plain.
    if (record.isStereo && record.channel == IRRecord::leftChannel)
        p.name = "L-" + record.name;
    else if (record.isStereo && record.channel == IRRecord::rightChannel)
        p.name = "R-" + record.name;

    p.isWavSource = record.isWavSource;
    slot.isProcessed = record.isProcessed;
    slot.isFileDataLoaded = record.isFileDataLoaded;
    slot.isRawDump = record.isRawDump;
    slot.channel = record.channel;
    slot.length = record.length;

    // Loading another file type over an .irx lowers the flag but leaves the old metadata in place;
    // getSlotMetadata checks the flag, so it is not handed out.
    slot.hasMetadata = record.fileType == IRFileType::irx;
    if (slot.hasMetadata)
        slot.metadata = record.metadata;

    // A record whose channel is neither left nor right has no samples to give, and the slot is
    // filled with silence.
    const IRSamples* channelSamples = record.channel == IRRecord::leftChannel    ? &record.left
                                      : record.channel == IRRecord::rightChannel ? &record.right
                                                                                 : nullptr;
    // All the buffers start from the same samples. Only the conditioned one is changed below, so
    // the source buffer keeps the IR as loaded, which the export of a single slot relies on.
    for (auto& buffer : slot.buffers)
    {
        if (channelSamples != nullptr)
            channelSamples->copyTo (buffer.data(), (int) buffer.size());
        else
            std::fill (buffer.begin(), buffer.end(), 0.0);
    }

    auto* conditioned = slot.buffers[SessionSlot::conditionedBuffer].data();
    // Longer IRs are cut to conditionedLength, so the fade ends at that sample; a length of 0 or
    // less gives 0.
    const auto n = juce::jlimit (0, conditionedLength, slot.length);
    // The fade comes first so that the energy is measured on the faded samples. The other way
    // round, the fade would take away some of the level just set.
    conditioner.fadeOut (conditioned, n);
    normaliseEnergy (conditioned, n);
    ++slot.contentVersion;
}

// Needs the lock, and a saved number that is a valid slot index. The channel has to be set before
// fillSlot, which picks the samples and the name prefix by it; one stereo record can so serve a
// left slot and then a right one.
void TavrinSession::restoreSlot (const SessionFile::Slot& saved, IRRecord& record, ProcessingMode defaultMode)
{
    if (record.isStereo)
        record.channel = saved.channel;
    fillSlot (saved.number, record, defaultMode);

    // The saved settings, under the name, path and source the record gave.
    auto& parameters = slots[(size_t) saved.number].parameters;
    // A full copy is needed, as the next line overwrites all the parameters. After a relocation it
    // is this copy that carries the replacement's path instead of the missing one.
    const auto loaded = parameters;
    parameters = saved.parameters;
    parameters.name = loaded.name;
    parameters.path = loaded.path;
    parameters.isWavSource = loaded.isWavSource;
}

void TavrinSession::loadSlots (const juce::Array<IRRecord*>& records, int firstSlot)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    if (firstSlot < 0)
        return;

    const auto mode = defaultProcessingMode();
    const juce::ScopedLock sl (lock);
    bool filled = false;
    // Record r belongs to slot firstSlot + r. A null record uses up its place: A, null, C from
    // slot 2 fills slots 2 and 4 and leaves 3 as it was. Records beyond the last slot are ignored.
    for (int b = firstSlot, r = 0; b < numSlots && r < records.size(); ++b, ++r)
    {
        if (auto* record = records[r])
        {
            fillSlot (b, *record, mode);
            // The slot now holds an IR of its own, so the entry kept for it must go, or a save
            // would write both under one number.
            forgetMissingSlot (b);
            filled = true;
        }
    }

    // Only a slot that was actually filled makes the session unsaved.
    if (filled)
        markChanged();
}

void TavrinSession::clearSlot (unsigned index)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    if (index >= (unsigned) numSlots)
        return;
    const auto mode = defaultProcessingMode();
    {
        const juce::ScopedLock sl (lock);
        slots[index].reset ((int) index, mode);
        // Clearing also gives up an IR that did not load; if its entry stayed, the next save would
        // bring the slot back.
        forgetMissingSlot ((int) index);
    }
    markChanged();
}

// Empties the slots only. The list of not-loaded slots, the file and the unsaved flag are left to
// the caller, which is why it signals without marking the session.
void TavrinSession::resetAllSlots()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    const auto mode = defaultProcessingMode();
    const juce::ScopedLock sl (lock);
    for (int i = 0; i < numSlots; ++i)
        slots[(size_t) i].reset (i, mode);
    signalChange();
}

// Holds the lock throughout, including the nested resetAllSlots, so the cycle its signal wakes
// finds the slots, the mix mode and the flags already reset together.
void TavrinSession::resetSession()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    const juce::ScopedLock sl (lock);
    documentFile = defaultFile;
    ownFile = false;
    sessionName = newSessionName;
    notLoadedSlots.clear();
    resetAllSlots();
    serialMix = false;
    unsaved = false;
    mixChanged = false;
    ++revision;
}

void TavrinSession::applyDefaultProcessingMode()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    const auto mode = defaultProcessingMode();
    const juce::ScopedLock sl (lock);
    // Loaded slots keep the mode they are mixed with, and slots past the mixer's are not touched.
    // A change of preference is not an edit, so the session does not become unsaved.
    for (int i = 0; i < numMixerSlots; ++i)
        if (! isLoaded (slots[(size_t) i]))
            slots[(size_t) i].parameters.processingMode = mode;
    signalChange();
}

bool TavrinSession::isSerialMix() const
{
    const juce::ScopedLock sl (lock);
    return serialMix;
}

void TavrinSession::setSerialMix (bool serial)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    const juce::ScopedLock sl (lock);
    // Setting the same mode again must not mark the session unsaved or wake the engine.
    if (serialMix == serial)
        return;
    serialMix = serial;
    markChanged();
}

// Flags ----------------------------------------------------------------------

bool TavrinSession::hasUnsavedChanges() const
{
    const juce::ScopedLock sl (lock);
    return unsaved;
}

// Raising the unsaved flag raises the mix flag as well, but lowering it leaves the mix flag alone;
// that one has its own clearMixChangedFlag.
void TavrinSession::setChanged (bool changed)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    const juce::ScopedLock sl (lock);
    unsaved = changed;
    if (changed)
        mixChanged = true;
    ++revision;
}

bool TavrinSession::isMixChanged() const
{
    const juce::ScopedLock sl (lock);
    return mixChanged;
}

void TavrinSession::clearMixChangedFlag()
{
    const juce::ScopedLock sl (lock);
    // Leaving early keeps the revision still, so repeated calls do not look like changes to anyone
    // comparing it.
    if (! mixChanged)
        return;
    mixChanged = false;
    ++revision;
}

// Queries --------------------------------------------------------------------

int TavrinSession::countLoadedSlots() const
{
    const juce::ScopedLock sl (lock);
    // Counts the mixer slots only; a loaded reference does not make hasMixSlotLoaded true.
    return (int) std::count_if (slots.begin(), slots.begin() + numMixerSlots, isLoaded);
}

bool TavrinSession::hasMixSlotLoaded() const
{
    return countLoadedSlots() > 0;
}

bool TavrinSession::isReferenceSlotLoaded() const
{
    const juce::ScopedLock sl (lock);
    return isLoaded (slots[referenceSlot]);
}

// Both conditions are read in one hold of the lock, so the answer cannot mix the state before a
// load with the mute flag after it.
bool TavrinSession::isReferenceActive() const
{
    const juce::ScopedLock sl (lock);
    return isLoaded (slots[referenceSlot]) && ! slots[referenceSlot].parameters.muted;
}

// Also true when no mixer slot is loaded at all; hasMixSlotLoaded tells that case apart.
bool TavrinSession::areAllLoadedSlotsMuted() const
{
    const juce::ScopedLock sl (lock);
    return std::all_of (slots.begin(), slots.begin() + numMixerSlots, [] (const SessionSlot& s)
                        { return ! isLoaded (s) || s.parameters.muted; });
}

bool TavrinSession::anySoloed() const
{
    const juce::ScopedLock sl (lock);
    return std::any_of (slots.begin(), slots.begin() + numMixerSlots, [] (const SessionSlot& s)
                        { return s.parameters.soloed; });
}

// The caller passes the solo state, because a slot's gain depends on it and one slot cannot know
// about the others. A refused index gives -1.0.
double TavrinSession::slotGain (unsigned index, bool soloMode) const
{
    if (index >= (unsigned) numSlots)
        return -1.0;
    const juce::ScopedLock sl (lock);
    return slots[index].parameters.mixGain (soloMode);
}
