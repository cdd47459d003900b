#pragma once

#include "app/contracts/ToolPanels.h"
#include "app/ground/AppPreferences.h"
#include "tools/capture/MetaCtrlRow.h"
#include "widgets/ZEBResizableComponent.h"
#include "widgets/skin/SkinTable.h"

class ZEBDrawableButton;

/** A form of rows, one per IR metadata field, in two layouts:

    - editor: a slot's 17 metadata strings in (setValues) and back out
      (getValues) once the user accepts;
    - name generator (for IR capture): every row also has "File" and "Cab"
      tick boxes; the ticked values joined make a file name and an IR name
      (at most 31 characters), optionally followed by an iteration letter,
      shown as previews and handed back by collectGeneratedNames.

    OK sets accepted, ends the enclosing dialog window's modal state with 1
    and sends a change message; Cancel clears accepted and ends it with 0.
    Message thread only. */
class IRMetaDataDlg : public MetadataEditorPanel,
                      public juce::Component,
                      public juce::Button::Listener,
                      public juce::Label::Listener,
                      public juce::ComboBox::Listener,
                      public ZEBResizableComponent
{
public:
    static constexpr int nameGeneratorLayout = 0;
    static constexpr int editorLayout = 1;
    /** The longest IR name the unit keeps. */
    static constexpr int maxCabNameLength = 31;

    explicit IRMetaDataDlg (int layout);
    ~IRMetaDataDlg() override;

    juce::Component& getComponent() override { return *this; }

    /** Builds the rows and widgets from the layout's skin section. */
    void loadSkin (const SkinManager* skinManager);
    /** The skin's elements of a layout, checked against the program's skin by a test. */
    static const SkinTable<IRMetaDataDlg>& skinTable (int layout);
    /** The elements of a layout that give its rows their look, checked the same way. */
    static const SkinTable<MetaRowLook>& rowSkinTable (int layout);

    void setValues (const Values& values) override;
    void getValues (Values& values) const override;
    bool isAccepted() const override { return accepted; }

    void prepareNameGenerator (const std::vector<MetaValueEntry>& entries, const juce::String& extension, const MetaValueEntry& iteration);
    void collectGeneratedNames (std::vector<MetaValueEntry>& entries, juce::String& cabName, juce::String& fileName, MetaValueEntry& iteration) const;

    int getNumRows() const { return (int) rows.size(); }
    MetaCtrlRow* findRow (int metaId) const;

    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;
    void labelTextChanged (juce::Label* label) override;
    void comboBoxChanged (juce::ComboBox* combo) override;
    void applyScale (bool apply) override;

private:
    void makeFileNameField (const PlainLabelSkinProperties& skin);
    std::unique_ptr<MetaCtrlRow> buildRow (const MetaRowSkinProperties& skin, bool isIteration);
    void applyEntries (const std::vector<MetaValueEntry>& entries);
    void collectEntries (std::vector<MetaValueEntry>& entries) const;
    void updatePreviews();
    juce::String iterationSuffix() const;
    void endModalState (int result);

    const int layout;
    MetaRowLook look;
    std::vector<std::unique_ptr<MetaCtrlRow>> rows;
    std::unique_ptr<MetaCtrlRow> iteration;
    std::unique_ptr<juce::Label> fileTickLabel, cabTickLabel, fileNamePreviewLabel, cabNamePreviewLabel, cabNameLabel;
    std::unique_ptr<juce::TextEditor> fileNameEditor;
    std::unique_ptr<ZEBDrawableButton> okButton, cancelButton;
    juce::Colour backgroundColour;

    juce::String fileExtension { ".syx" };
    juce::String previewFileName, previewCabName;
    bool accepted = false;

    JUCE_DECLARE_NON_COPYABLE (IRMetaDataDlg)
};
