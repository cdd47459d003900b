#pragma once

#include "app/contracts/ToolPanels.h"
#include "widgets/skin/SkinTable.h"

class ZEBDrawableButton;
class ZEBLabelComponent;
class ZEBMultiLineLabelComponent;
class ZebScrollableListCtrl;

/** Edits the list of IR search folders (the setting IR_SEARCH_PATHS, folders
    joined with ";"), in the order the missing-IR search tries them. Folders
    are added by a chooser or by dropping them on the list; entries are
    removed, moved, chosen again (each selected entry in turn, one chooser
    after the other) or typed over in place. OK writes the list to
    the setting; Cancel writes nothing but keeps the edited list for the next
    showing, since the panel reads the setting only once.

    Message thread only. */
class IRSearchPathDialog : public ToolPanel,
                           public juce::Component,
                           public juce::ChangeListener,
                           public juce::Button::Listener,
                           public juce::FileDragAndDropTarget
{
public:
    static constexpr const char* semicolonMessage = "Folders whose path contains ; cannot be IR search paths.";
    static constexpr const char* missingFolderMessage = "The selected folder does not exist.";

    explicit IRSearchPathDialog (const ToolBasics& basics);
    ~IRSearchPathDialog() override;

    juce::Component& getComponent() override { return *this; }
    /** Reads the setting into the list; the panel does so once, when it is made. */
    void loadPaths();

    /** Appends a folder unless it is already listed (same text) or its path
        holds the setting's separator. */
    void addPath (const juce::String& folder);
    void removeSelected();
    void moveSelected (bool up);
    void writePaths();

    const juce::StringArray& getPaths() const { return paths; }
    ZebScrollableListCtrl* getList() const { return list.get(); }
    juce::Array<int> getSelectedIndices() const;

    void paint (juce::Graphics& g) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;
    bool isInterestedInFileDrag (const juce::StringArray&) override { return true; }
    void fileDragEnter (const juce::StringArray&, int, int) override {}
    void fileDragMove (const juce::StringArray&, int, int) override {}
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** The widgets the skin's "IRSearchPathSkin" section makes. */
    static const SkinTable<IRSearchPathDialog>& skinTable();

private:
    void loadSkin();
    void rebuildList (const juce::Array<int>& selected = {});
    void chooseFolderToAdd();
    void chooseFolderForSelected();
    void chooseFolderForNextEdit();
    void beginEdit();
    void endEdit();
    void endModalState (int result);

    AppPreferences& preferences;
    const SkinManager& skinManager;
    juce::StringArray paths;
    juce::Colour backgroundColour;

    std::unique_ptr<ZEBLabelComponent> descriptionLabel;
    std::unique_ptr<ZEBMultiLineLabelComponent> helpLabel;
    std::unique_ptr<ZEBDrawableButton> addButton, removeButton, upButton, downButton, editButton, okButton, cancelButton;
    std::unique_ptr<ZebScrollableListCtrl> list;
    /** Entries Edit has still to choose again, and the selection it keeps. */
    juce::Array<int> editsLeft, editSelection;

    JUCE_DECLARE_NON_COPYABLE (IRSearchPathDialog)
};
