#pragma once

#include "app/contracts/ToolPanels.h"
#include "widgets/skin/SkinTable.h"
#include "widgets/skin/WidgetSkinProperties.h"

#include <juce_gui_extra/juce_gui_extra.h>

class ZEBDrawableButton;
class ZEBLabelComponent;

/** Changes the IR name stored in one .syx or .ir file and, when asked, the
    file's own name to match. A file is chosen or dropped on the file box; its
    IR name shows in an editor; OK reads the file again, so that whatever
    changed it meanwhile is kept, writes the edited name into it (whole file
    replaced atomically) and then, with "Rename file" on, renames the file to
    the name plus its extension in the same folder. Only regular files are
    read, and an .ir file only when it is a whole .ir image; extensions are
    matched in any case. When the name cannot be written the box says why and
    the file is left as it was, under its old name. A name that is no plain
    file name, or a file that already exists under it, is refused before
    anything is written, and nothing changes.
    Message thread only. */
class IRRenameDialog : public ToolPanel,
                       public juce::Component,
                       public juce::Button::Listener,
                       public juce::Label::Listener,
                       public juce::FileDragAndDropTarget
{
public:
    static constexpr const char* invalidFileText = "Invalid file.";
    static constexpr const char* renameIRErrorText = "An error was encountered while renaming the IR.";
    static constexpr const char* unreadableAtOkText = "The file can no longer be read as an IR file.";
    static constexpr const char* nameNotStoredText = "The new name cannot be stored in this file.";
    static constexpr const char* notWrittenText = "The file could not be written";
    static constexpr const char* leftAsItWasText = "The file was left as it was.";
    static constexpr const char* leftAndNotRenamedText = "The file was left as it was and was not renamed.";
    static constexpr const char* renameFileErrorText = "An error was encountered while renaming the file.";
    static constexpr const char* targetExistsText = "A file with that name already exists.";
    static constexpr const char* renamedText = "IR renamed!";

    explicit IRRenameDialog (const ToolBasics& basics);
    ~IRRenameDialog() override;

    juce::Component& getComponent() override { return *this; }

    /** Reads the file's IR name and shows it ready to be typed over; false,
        keeping the file before, when the file holds no readable IR name. */
    bool loadAndShow (const juce::File& file);

    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;
    void labelTextChanged (juce::Label* label) override;
    bool isInterestedInFileDrag (const juce::StringArray&) override { return true; }
    void fileDragEnter (const juce::StringArray&, int, int) override {}
    void fileDragMove (const juce::StringArray&, int, int) override {}
    void fileDragExit (const juce::StringArray&) override {}
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** The name of an IR read from a file's data, by the file's extension. */
    static bool readIRName (const juce::String& extension, const juce::MemoryBlock& data, juce::String& name);

    /** The widgets the skin's "IRRenameSkin" section makes. */
    static const SkinTable<IRRenameDialog>& skinTable();

private:
    void loadSkin();
    bool loadFile (const juce::File& file);
    void chooseFile();
    void okPressed();
    /** Writes the edited name; before receives the file's bytes as they were. */
    juce::Result renameIR (juce::MemoryBlock& before);
    static bool storeName (const juce::String& extension, juce::MemoryBlock& data, const juce::String& name);
    /** Where "Rename file" would move the file; fails, saying why, when the
        name is no plain file name or is taken by another file. */
    juce::Result findRenameTarget (juce::File& target) const;
    /** Moves the file; when that fails, puts before back into it. */
    void renameFile (const juce::File& target, const juce::MemoryBlock& before);
    void showBubble (const juce::String& text);

    AppPreferences& preferences;
    const SkinManager& skinManager;
    juce::File browseFile;
    juce::File loadedFile;
    juce::String irName;
    bool nameEdited = false;

    juce::BubbleMessageComponent bubble;
    BubbleSkinProperties bubbleStyle;
    juce::Rectangle<int> dropArea;
    juce::Colour backgroundColour;

    std::unique_ptr<ZEBLabelComponent> descriptionLabel, nameInfoLabel, nameLabel;
    std::unique_ptr<ZEBDrawableButton> browseButton, okButton;
    std::unique_ptr<juce::TextEditor> fileTextBox;
    std::unique_ptr<juce::ToggleButton> renameFileToggle;

    JUCE_DECLARE_NON_COPYABLE (IRRenameDialog)
};
