#pragma once

#include "ir/engine/MixerOwner.h"
#include "ir/engine/SessionFile.h"
#include "ir/engine/SessionSlot.h"

#include "ir/core/IRConditioner.h"
#include "ir/core/IRRecord.h"

#include <array>
#include <atomic>
#include <functional>

struct IRRecord;

/** The whole state of the mixer: eight mixer slots, the reference slot (8) and
    the series-mix flag, kept as a session document (".cls").

    Thread contract: the message thread calls every operation; the mix engine
    thread reads slot parameters and buffers and writes the processed buffers.
    One recursive lock (getLock) guards every slot field, the series-mix flag and
    both changed flags; each operation takes it, and a query over several slots
    reads them within one lock section. The engine takes this lock while it
    holds its own mix lock, so nothing may take the engine's mix lock while
    holding this one. Pointers from getSlotBuffer are only valid to use while the
    caller holds getLock. */
class TavrinSession
{
public:
    static constexpr int numSlots = 9;
    static constexpr int numMixerSlots = 8;
    static constexpr int referenceSlot = 8;

    static const char* const fileExtension;
    static const char* const newSessionName;

    /** The owner gives the preferences (default processing mode, session folder);
        without one the default processing mode is none and there is no default
        session file. */
    explicit TavrinSession (MixerOwner* owner);

    // Document -------------------------------------------------------------

    /** The document file's name with extension when it is set and exists, else
        "New Session". */
    juce::String getDocumentTitle() const;
    juce::File getFile() const;
    /** Whether the session was saved to or opened from its file. A new
        session's file only proposes a name: a file there is not its own. */
    bool hasOwnFile() const;
    juce::String getSessionName() const;

    /** Reads a session file, reloads every slot's IR from its path and replaces the
        whole session. A file that is not a valid session changes nothing and
        fails with "Invalid session file.", followed by which file and why.
        Slots whose IR can no longer be
        loaded stay empty and are listed by getMissingFiles or, when their file
        is there but cannot be read, by getUnreadableFiles; the session keeps
        what the file held for them and writes it back on saving, until the
        slot is cleared, filled or its file relocated. */
    juce::Result loadDocument (const juce::File& file);

    /** Writes the session to the file, replacing it only once the new content is
        complete. On failure the session keeps its unsaved flag and the result is
        "The session could not be saved." followed, after a blank line, by which
        file and why when the write itself failed. */
    juce::Result saveDocument (const juce::File& file);

    /** Paths the last loadDocument found nothing at and that have not been
        relocated since: the files to search for or locate. */
    juce::StringArray getMissingFiles() const;

    /** A file the last loadDocument found but could not load an IR from, and
        the loader's reason. */
    struct UnreadableFile
    {
        juce::String path;
        IRErrorCode error;
    };
    /** The files that are there but could not be read; locating them elsewhere
        would not help. */
    std::vector<UnreadableFile> getUnreadableFiles() const;

    /** The path the session file gave a slot whose IR could not be loaded;
        empty when the slot is not missing its IR. */
    juce::String getMissingSlotPath (unsigned index) const;

    /** Whether the slot's IR could not be loaded because its file, though
        there, could not be read. */
    bool isSlotUnreadable (unsigned index) const;

    /** Loads a missing file's IR from the file the user located in its place
        into every still-empty slot that used it, with the settings the session
        file gave that slot, and marks the session changed. False when the path
        is not missing or the replacement does not load. */
    bool relocateMissingFile (const juce::String& missingPath, const juce::File& replacement);

    // Slot settings (index above 8: getters give the empty slot's value, setters
    // change no slot but still set both flags). Setters refuse values that are
    // not finite. ------------------------------------------------------------

    bool getSlotParameters (unsigned index, SlotParameters& out) const;
    /** What a slot's controls show: its settings or, for a slot whose IR could
        not be loaded, the mixer settings its file gave, which a save writes
        back. The path, index, name and source flag are the slot's own, so a
        slot without an IR has no path here either. */
    bool getShownSlotParameters (unsigned index, SlotParameters& out) const;
    void setSlotLevel (unsigned index, double levelDb);
    void setSlotProcessingMode (unsigned index, ProcessingMode mode);
    double getSlotDephase (unsigned index) const;
    void setSlotDephase (unsigned index, double dephase);
    double getSlotDelay (unsigned index) const;
    void setSlotDelay (unsigned index, double delayMs);
    double getSlotLowCut (unsigned index) const;
    void setSlotLowCut (unsigned index, double hz);
    double getSlotHighCut (unsigned index) const;
    void setSlotHighCut (unsigned index, double hz);
    void setSlotPhaseInverted (unsigned index, bool inverted);
    void setSlotMuted (unsigned index, bool muted);
    void setSlotSoloed (unsigned index, bool soloed);
    void getSlotPath (unsigned index, juce::String& out) const;
    void getSlotName (unsigned index, juce::String& out) const;
    void setSlotName (unsigned index, const juce::String& name);
    int getSlotLength (unsigned index) const;
    int getSlotChannel (unsigned index) const;
    bool isSlotRawDump (unsigned index) const;
    bool isSlotFileDataLoaded (unsigned index) const;
    bool isSlotProcessed (unsigned index) const;
    bool hasSlotMetadata (unsigned index) const;
    /** Copies the slot's metadata when it has any; returns whether it has. */
    bool getSlotMetadata (unsigned index, IRMetadata& out) const;
    /** Stores metadata for the slot; does not mark the session changed. */
    void setSlotMetadata (unsigned index, const IRMetadata& metadata);

    /** Source (0), conditioned (1) or processed (2) buffer; null for a bad index
        or buffer number. Hold getLock while using it. */
    double* getSlotBuffer (unsigned index, int which);
    const double* getSlotBuffer (unsigned index, int which) const;
    /** Changes whenever the slot's buffers are refilled or cleared. */
    juce::uint32 getSlotContentVersion (unsigned index) const;

    // Slot loading ----------------------------------------------------------

    /** Fills slots from firstSlot on with the records in order, one per slot, never
        past slot 8; a null record leaves its slot as it is. All slots are filled
        within one lock section. The records stay the caller's. */
    void loadSlots (const juce::Array<IRRecord*>& records, int firstSlot);
    void clearSlot (unsigned index);
    /** Resets all nine slots without touching the flags. */
    void resetAllSlots();
    /** Back to a new, empty session at the default session file, mixed in parallel. */
    void resetSession();
    /** Gives every empty mixer slot the default processing mode. */
    void applyDefaultProcessingMode();

    bool isSerialMix() const;
    void setSerialMix (bool serial);

    // Flags -------------------------------------------------------------------

    bool hasUnsavedChanges() const;
    /** Sets the unsaved flag; true also sets the mix-changed flag. */
    void setChanged (bool changed);
    bool isMixChanged() const;
    void clearMixChangedFlag();

    // Queries -----------------------------------------------------------------

    int countLoadedSlots() const;
    bool hasMixSlotLoaded() const;
    bool isReferenceSlotLoaded() const;
    /** The reference slot holds an IR and is not muted. */
    bool isReferenceActive() const;
    bool areAllLoadedSlotsMuted() const;
    bool anySoloed() const;
    /** Linear gain with which the slot contributes to a mix, or -1 when it does not. */
    double slotGain (unsigned index, bool soloMode) const;

    const juce::CriticalSection& getLock() const { return lock; }

    /** A number that changes with every change of the slots, their settings,
        names and metadata, the mix order, the document and the unsaved flag, so that
        a view of the session reads it again only when it has changed. Any
        thread. */
    juce::uint32 getRevision() const { return revision.load(); }

    /** Called after every change of what the mix engine reads (slot settings and
        contents, the series flag), on the thread that made it and possibly under
        getLock, so it must only raise a flag or an event. Empty to stop. */
    void setChangeSignal (std::function<void()> signal);

private:
    /** What the session file held for a slot whose IR could not be loaded, and why. */
    struct NotLoadedSlot
    {
        SessionFile::Slot saved;
        IRErrorCode error = IRErrorCode::noSuchFile;
    };

    ProcessingMode defaultProcessingMode() const;
    juce::File defaultSessionFile() const;
    void markChanged();
    void signalChange() const;
    void fillSlot (int slotNumber, const IRRecord& record, ProcessingMode defaultMode);
    /** The user gave the slot another IR or none: its missing one is let go. */
    void forgetMissingSlot (int slotNumber);
    const NotLoadedSlot* findNotLoadedSlot (unsigned index) const;
    /** Fills a slot from a record with the settings a session file kept for it. */
    void restoreSlot (const SessionFile::Slot& saved, IRRecord& record, ProcessingMode defaultMode);
    static bool isLoaded (const SessionSlot& slot) { return slot.parameters.path.isNotEmpty(); }

    template <typename Setter>
    void editSlot (unsigned index, Setter&& setter);

    bool serialMix = false;
    std::array<SessionSlot, numSlots> slots;
    juce::File defaultFile;
    juce::File documentFile;
    bool ownFile = false;
    juce::String sessionName { newSessionName };
    bool unsaved = false;
    bool mixChanged = false;
    std::vector<NotLoadedSlot> notLoadedSlots;
    IRConditioner conditioner;
    juce::CriticalSection lock;
    MixerOwner* owner = nullptr;
    std::function<void()> changeSignal;
    mutable std::atomic<juce::uint32> revision { 0 };

    JUCE_DECLARE_NON_COPYABLE (TavrinSession)
};
