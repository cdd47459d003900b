/*
 * Shows the IR name stored in a .syx or .ir file and writes an edited one back. A chosen or
 * dropped file passes through loadAndShow, which replaces the loaded file only after its name
 * could be read. An edit sets nameEdited and enables OK. okPressed then works in a fixed order:
 * check the file rename's target, write the name, move the file. The bytes from before the write
 * pass from renameIR to renameFile, which can put them back if the move fails.
 */
#include "tools/rename/IRRenameDialog.h"

#include "app/boxes/AlertBoxes.h"
#include "app/boxes/FileChoosers.h"
#include "app/ground/AppPreferences.h"
#include "app/ground/FileNameChars.h"
#include "app/ground/StoredNameInputFilter.h"
#include "base/ThreadCheck.h"
#include "ir/core/FileData.h"
#include "ir/core/IRFileLoader.h"
#include "ir/core/IRNameHelpers.h"
#include "ir/core/IRSyxImage.h"
#include "ir/core/IrFile.h"
#include "platform/FileMove.h"
#include "platform/FileRead.h"
#include "widgets/ZEBDrawableButton.h"
#include "widgets/ZEBLabelComponent.h"
#include "widgets/skin/SkinManager.h"

namespace
{
constexpr int syxNameLength = irNameWidth - 1; // the block keeps a terminator

bool isSyx (const juce::String& extension)
{
    return extension.equalsIgnoreCase (".syx");
}

bool isIr (const juce::String& extension)
{
    return extension.equalsIgnoreCase (".ir");
}
} // namespace

IRRenameDialog::IRRenameDialog (const ToolBasics& basics)
    : preferences (basics.preferences), skinManager (basics.skin)
{
    browseFile = juce::File (preferences.tools.irRenameBrowseDir);
    // The bubble joins hidden and is kept above its siblings, including those added after it.
    addChildComponent (bubble);
    bubble.setAlwaysOnTop (true);
    loadSkin();
}

IRRenameDialog::~IRRenameDialog() = default;

// Skin -------------------------------------------------------------------------

const SkinTable<IRRenameDialog>& IRRenameDialog::skinTable()
{
    using D = IRRenameDialog;
    using K = SkinKind;
    // The hooks use their own widget without a null check, so each has to run after that widget is
    // made.
    static const SkinTable<D> table {
        "IRRenameSkin",
        {
            { "descriptionLabel", K::label, &D::descriptionLabel, "Rename an IR" },
            { "irNameInfoLabel", K::label, &D::nameInfoLabel, "IR name:" },
            { "irNameLabel", K::label, &D::nameLabel, nullptr, [] (D& d, auto& s, auto& e)
              {
                  applyEditableNameSkin (*d.nameLabel, s.readEditableNameProperties (e));
                  d.nameLabel->addListener (&d);
              } },
            { "browse", K::button, &D::browseButton },
            { "OkayButton", K::button, &D::okButton, "OK", [] (D& d, auto&, auto&)
              { d.okButton->setEnabledAndDim (false, true); } },
            { "fileTextBox", K::textBox, &D::fileTextBox, nullptr, [] (D& d, auto&, auto&)
              {
                  // The box only displays the path and takes no typing. Its bounds become the area
                  // filesDropped accepts; without the box dropArea stays empty, contains no point,
                  // and drops are ignored.
                  d.fileTextBox->setEnabled (false);
                  d.dropArea = d.fileTextBox->getBounds();
              } },
            { "renameFileToggle", K::checkBox, &D::renameFileToggle, "Rename file" },
            { "bubbleMessage", K::record, &D::bubbleStyle },
        },
    };
    return table;
}

void IRRenameDialog::loadSkin()
{
    // A skin section without a colour falls back to the transparent default, with which paint
    // fills nothing visible.
    backgroundColour = bindSizedSkin (*this, &skinManager, skinTable()).backgroundColour.value_or (juce::Colour());
}

void IRRenameDialog::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

// Loading ----------------------------------------------------------------------

bool IRRenameDialog::readIRName (const juce::String& extension, const juce::MemoryBlock& data, juce::String& name)
{
    if (isSyx (extension))
        return readSyxIRName (data, name);
    // The name field is the start of a whole .ir image only: the extension
    // alone says nothing, as infrared-remote files use it too.
    if (isIr (extension))
        return data.getSize() == (size_t) irFileBytes && hasIrFileSignature (data.getData(), data.getSize())
               && readIrFileName (data.getData(), data.getSize(), name);
    // An extension other than these two has no name to read, which makes loadFile refuse the file.
    return false;
}

bool IRRenameDialog::loadFile (const juce::File& file)
{
    // Everything is read into locals first, so a refused file leaves loadedFile and irName
    // describing the previous one.
    juce::MemoryBlock data;
    juce::String name;
    if (! readRegularFile (file, (size_t) IRFileLoader::maxIRFileBytes, data) || ! readIRName (file.getFileExtension(), data, name))
        return false;

    loadedFile = file;
    irName = name;
    // The two formats hold names of different lengths, so the typing limit is set anew with each
    // file.
    if (nameLabel != nullptr)
        nameLabel->setInputFilter (std::make_unique<StoredNameInputFilter> (isSyx (file.getFileExtension()) ? syxNameLength : irFileNameLength));
    return true;
}

bool IRRenameDialog::loadAndShow (const juce::File& file)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    if (! loadFile (file))
    {
        showErrorAlert (invalidFileText);
        return false;
    }
    if (fileTextBox != nullptr)
        fileTextBox->setText (loadedFile.getFullPathName(), true);
    if (nameLabel != nullptr)
    {
        // Sent without notification: otherwise showing a loaded name would reach labelTextChanged
        // and count as an edit.
        nameLabel->setText (irName, juce::dontSendNotification);
        // One click or two open the editor, and losing focus keeps the typed text instead of
        // discarding it, so clicking OK straight after typing does not drop the edit.
        nameLabel->setEditable (true, true, false);
        // The editor takes the keyboard focus, which a component that is not on screen cannot
        // hold.
        if (isShowing())
            nameLabel->showEditor();
    }
    return true;
}

void IRRenameDialog::chooseFile()
{
    // The chooser's answer may arrive after the dialog is gone; the safe pointer is then null.
    juce::Component::SafePointer<IRRenameDialog> self (this);
    FileChoosers::open ({ ChooserRequest::Kind::openFile, "Select file...", browseFile, "*.syx;*.wav;*.ir" },
                        [self] (const juce::Array<juce::File>& chosen)
                        {
                            // An empty result yields a default File, which is how a cancelled
                            // chooser is recognised.
                            const auto file = chosen.getFirst();
                            if (self == nullptr || file == juce::File())
                                return;
                            // Remembered before loading, so even a file that is then refused sets
                            // where the next chooser starts.
                            self->browseFile = file;
                            self->preferences.tools.irRenameBrowseDir = file.getFullPathName();
                            self->loadAndShow (file);
                        });
}

void IRRenameDialog::filesDropped (const juce::StringArray& files, int x, int y)
{
    if (! dropArea.contains (x, y) || files.isEmpty())
        return;

    // Only the first of several dropped files is considered. The extension test merely picks the
    // clearer message; loadAndShow still checks the contents.
    const juce::File file (files[0]);
    const auto extension = file.getFileExtension();
    if (isSyx (extension) || isIr (extension))
        loadAndShow (file);
    else
        showErrorAlert ("Invalid file type detected - " + extension + "\n\nTavrin can only rename .syx and .ir files.");
}

// Renaming ---------------------------------------------------------------------

void IRRenameDialog::labelTextChanged (juce::Label* label)
{
    if (label != nameLabel.get())
        return;
    // okPressed writes into the file only when this is set; otherwise a file rename leaves the
    // contents untouched.
    nameEdited = true;
    if (okButton != nullptr)
        okButton->setEnabledAndDim (true, true);
}

void IRRenameDialog::buttonClicked (juce::Button* button)
{
    // Ticking "Rename file" enables OK without an edit, because the file can be renamed to the
    // name it already stores. That needs some text in the name label. Clearing the tick leaves OK
    // as it is.
    if (button == browseButton.get())
        chooseFile();
    else if (button == okButton.get())
        okPressed();
    else if (button == renameFileToggle.get() && renameFileToggle->getToggleState() && okButton != nullptr
             && ! okButton->isEnabled() && nameLabel != nullptr && nameLabel->getText().isNotEmpty())
        okButton->setEnabledAndDim (true, true);
}

void IRRenameDialog::okPressed()
{
    if (loadedFile == juce::File())
        return;

    // The name and the file's name change together or not at all: a file
    // rename that cannot go through stops OK before anything is written.
    const bool fileRenameWanted = renameFileToggle != nullptr && renameFileToggle->getToggleState();
    // Stays an empty File unless a file rename is wanted, so it may be used only under
    // fileRenameWanted.
    juce::File target;
    if (fileRenameWanted)
        if (const auto checked = findRenameTarget (target); checked.failed())
        {
            showErrorAlert (checked.getErrorMessage());
            return;
        }

    // Stays empty when the name was not edited, which tells renameFile that there is nothing to
    // put back.
    juce::MemoryBlock before;
    if (nameEdited)
    {
        if (const auto named = renameIR (before); named.failed())
        {
            showErrorAlert (juce::String (renameIRErrorText) + "\n\n" + named.getErrorMessage() + "\n\n"
                            + (fileRenameWanted ? leftAndNotRenamedText : leftAsItWasText));
            return;
        }
    }
    // A target equal to the loaded file means the file already bears the name, so there is nothing
    // to move.
    if (fileRenameWanted && target != loadedFile)
        renameFile (target, before);
}

bool IRRenameDialog::storeName (const juce::String& extension, juce::MemoryBlock& data, const juce::String& name)
{
    if (isSyx (extension))
        return renameSyxIR (data, name);
    // The size test guards the loop below, which writes irFileNameLength bytes at the start of the
    // block.
    if (! isIr (extension) || data.getSize() < (size_t) irFileNameLength)
        return false;

    // Appending a full field of spaces and cutting gives exactly irFileNameLength characters. When
    // "Cab" replaces a longer name, spaces cover what is left of the old one.
    const auto padded = (padIRName (name, true) + juce::String::repeatedString (" ", irFileNameLength)).substring (0, irFileNameLength);
    auto* bytes = static_cast<juce::uint8*> (data.getData());
    // One byte for each character: anything above 255 would lose its upper bits, which is why
    // renameIR first passes the text through toStoredIRName.
    for (int k = 0; k < irFileNameLength; ++k)
        bytes[k] = (juce::uint8) (padded[k] & 0xff);
    return true;
}

juce::Result IRRenameDialog::renameIR (juce::MemoryBlock& before)
{
    // Read again: another program may have changed the file since it was
    // chosen, and its new samples must not be overwritten with the old ones.
    const auto extension = loadedFile.getFileExtension();
    juce::MemoryBlock data;
    juce::String current;
    if (! readRegularFile (loadedFile, (size_t) IRFileLoader::maxIRFileBytes, data) || ! readIRName (extension, data, current))
        return juce::Result::fail (unreadableAtOkText);
    // Copied before storeName changes data in memory, so it holds the bytes just read from disk.
    // Nothing reaches the disk until replaceFileContents, and the earlier returns leave the file
    // alone.
    before = data;
    if (! storeName (extension, data, toStoredIRName (nameLabel->getText())))
        return juce::Result::fail (nameNotStoredText);

    // A read-only file is said to be one, once: the box then says it was left as it was.
    if (isReadOnlyFile (loadedFile))
        return juce::Result::fail (loadedFile.getFullPathName() + " is read-only.");
    if (const auto written = replaceFileContents (loadedFile, data.getData(), data.getSize()); written.failed())
        return juce::Result::fail (juce::String (notWrittenText) + ": " + written.getErrorMessage());

    showBubble (renamedText);
    okButton->setEnabledAndDim (false, true);
    // Cleared only after a successful write. A failure returns earlier, leaving the edit pending
    // and OK enabled for another try.
    nameEdited = false;
    return juce::Result::ok();
}

namespace
{
// Why name is no plain file name in a folder, or empty when it is one: no
// separator, no character a file name cannot hold, and never "." or "..".
juce::String whyNoFileName (const juce::String& name)
{
    if (name.isEmpty())
        return "The new file name is empty.";
    if (name == "." || name == "..")
        return "\"" + name + "\" names a folder, not a file.";
    // The name is compared with its filtered self, so the rule about characters lives in
    // removeIllegalFileNameChars alone.
    const auto kept = removeIllegalFileNameChars (name);
    if (kept == name)
        return {};
    juce::StringArray refused;
    // Lists each refused character once: if "/" and ":" are the ones filtered out, "a/b:c/d"
    // reports "/" or ":".
    for (const auto character : name)
        if (! kept.containsChar (character))
            refused.addIfNotAlreadyThere ("\"" + juce::String::charToString (character) + "\"");
    return "A file name cannot hold " + refused.joinIntoString (" or ") + ".";
}
} // namespace

juce::Result IRRenameDialog::findRenameTarget (juce::File& target) const
{
    const auto name = nameLabel->getText().trim();
    // Must come before getChildFile, which would follow a separator or ".." out of the folder.
    if (const auto why = whyNoFileName (name); why.isNotEmpty())
        return juce::Result::fail (juce::String (renameFileErrorText) + "\n\n" + why);

    // The extension is appended, not substituted, so a dot in the name survives: "Amp 1.5" for a
    // .syx file becomes "Amp 1.5.syx".
    target = loadedFile.getParentDirectory().getChildFile (name + loadedFile.getFileExtension());
    // The loaded file itself does not count as taken, so a name that matches it already passes.
    if (target != loadedFile && target.exists())
        return juce::Result::fail (targetExistsText);
    return juce::Result::ok();
}

void IRRenameDialog::renameFile (const juce::File& target, const juce::MemoryBlock& before)
{
    if (const auto moved = target != loadedFile ? moveFileWithoutReplacing (loadedFile, target) : juce::Result::ok(); moved.failed())
    {
        // Refused after the check (the name was taken meanwhile): the name
        // just written goes back, so the file stays as it was.
        if (! before.isEmpty() && replaceFileContents (loadedFile, before.getData(), before.getSize()).wasOk())
        {
            // With the old bytes back in the file, the typed name is unsaved again, so the edit is
            // marked pending and OK can retry it.
            nameEdited = true;
            okButton->setEnabledAndDim (true, true);
        }
        // Trailing stops are trimmed and one is added, so the message ends in a single stop
        // whether or not the reason brought its own.
        showErrorAlert (juce::String (renameFileErrorText) + "\n\n" + moved.getErrorMessage().trimCharactersAtEnd (".") + ".");
        return;
    }
    // Later presses of OK read and write loadedFile, so it has to follow the file to its new path.
    loadedFile = target;
    if (fileTextBox != nullptr)
        fileTextBox->setText (loadedFile.getFullPathName(), false);
}

void IRRenameDialog::showBubble (const juce::String& text)
{
    // The bubble points at the OK button, so it needs that button and a dialog on screen.
    if (okButton == nullptr || ! isShowing())
        return;
    bubble.setColour (juce::BubbleComponent::backgroundColourId, bubbleStyle.backgroundColour);
    juce::AttributedString attributed;
    attributed.append (text, bubbleStyle.font, bubbleStyle.textColour);
    // Beside OK, where it hides none of the controls above.
    bubble.setAllowedPlacement (juce::BubbleComponent::right);
    // The last two arguments keep the bubble up through mouse clicks and stop it from deleting
    // itself, as it is a member of the dialog.
    bubble.showAt (okButton.get(), attributed, bubbleStyle.popTimeMs, false, false);
}
