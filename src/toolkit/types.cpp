/*
 * Fills the registry that ReadObject consults: each stream identifier is paired with LoadAs for
 * one class, which builds the object by calling that class's constructor from an ObjectStream. The
 * pairing has to be in place before a stream holding these types is read, because an unknown
 * identifier fails the stream and yields no object.
 */
#include "application.h"
#include "combo_box.h"
#include "editor.h"
#include "list_box.h"
#include "menu.h"
#include "message_box.h"
#include "notebook.h"
#include "window.h"

namespace vdx::toolkit {

// The identifier on each line has to match what the class's TypeId() returns, since that is how a
// stored object finds its way back: a SpinControl goes out as 10027 and comes back through the
// loader registered under 10027. A second call just replaces the loaders, and after ClearRegistry
// the call is needed again.
void RegisterToolkitTypes() {
  RegisterType(type_id::kWindowList, LoadAs<WindowList>);
  RegisterType(type_id::kViewList, LoadAs<ViewList>);
  RegisterType(type_id::kView, LoadAs<View>);
  RegisterType(type_id::kGroup, LoadAs<Group>);
  RegisterType(type_id::kButton, LoadAs<Button>);
  RegisterType(type_id::kIconButton, LoadAs<IconButton>);
  RegisterType(type_id::kMenuItem, LoadAs<MenuItem>);
  RegisterType(type_id::kMenuButton, LoadAs<MenuButton>);
  RegisterType(type_id::kVScrollBar, LoadAs<VScrollBar>);
  RegisterType(type_id::kHScrollBar, LoadAs<HScrollBar>);
  RegisterType(type_id::kCheckBox, LoadAs<CheckBox>);
  RegisterType(type_id::kRadioButton, LoadAs<RadioButton>);
  RegisterType(type_id::kRadioGroup, LoadAs<RadioGroup>);
  RegisterType(type_id::kWindow, LoadAs<Window>);
  RegisterType(type_id::kDocumentWindow, LoadAs<DocumentWindow>);
  RegisterType(type_id::kWindowIcon, LoadAs<WindowIcon>);
  RegisterType(type_id::kStringNode, LoadAs<StringNode>);
  RegisterType(type_id::kListBox, LoadAs<ListBox>);
  RegisterType(type_id::kEditor, LoadAs<Editor>);
  RegisterType(type_id::kClipboard, LoadAs<Clipboard>);
  RegisterType(type_id::kComboBox, LoadAs<ComboBox>);
  RegisterType(type_id::kNotebookPage, LoadAs<NotebookPage>);
  RegisterType(type_id::kNotebook, LoadAs<Notebook>);
  RegisterType(type_id::kLabel, LoadAs<Label>);
  RegisterType(type_id::kBevelFrame, LoadAs<BevelFrame>);
  RegisterType(type_id::kPanel, LoadAs<Panel>);
  RegisterType(type_id::kMessageBox, LoadAs<MessageBox>);
  RegisterType(type_id::kValidator, LoadAs<Validator>);
  RegisterType(type_id::kSpinControl, LoadAs<SpinControl>);
  RegisterType(type_id::kApplication, LoadAs<Application>);
  RegisterType(type_id::kScroller, LoadAs<Scroller>);
  RegisterType(type_id::kPrinterCodes, LoadAs<PrinterCodes>);
}

}  // namespace vdx::toolkit
