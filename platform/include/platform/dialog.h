#pragma once
// Dialogs: a window made from a template (size in pixels here), modeless with Create or modal with
// DoModal. OnInitDialog runs after the window exists; Escape and Return are left to the dialog.
#include "platform/window.h"

namespace platform {

struct DialogTemplate {
  DWORD style = WS_POPUP;
  int width = 0;   // pixels
  int height = 0;
};

// Registers dialog template `id` (programs register their templates at start-up).
void RegisterDialogTemplate(int id, DialogTemplate tmpl);

class CDialog : public CWnd {
 public:
  CDialog(int templateId, CWnd* parent);
  // Modeless: creates the window from the template, runs OnInitDialog. False when creation failed
  // or OnInitDialog destroyed the window.
  BOOL Create(int templateId, CWnd* parent);
  // Modal: creates the window centred over its owner (centred again with its final size when
  // OnInitDialog resized it without moving it), disables the owner, runs a nested loop until
  // EndDialog, destroys the window and returns the code.
  intptr_t DoModal();
  void EndDialog(intptr_t result);
  virtual BOOL OnInitDialog() { return TRUE; }
  virtual void OnOK();
  virtual void OnCancel();
  CWnd* GetParent() const { return parent_; }

 protected:
  int templateId_;
  CWnd* parent_;
  bool modal_ = false;
  bool ended_ = false;
  intptr_t result_ = 0;

 private:
  bool CreateFromTemplate(bool centreOverOwner);
};

}  // namespace platform
