// Message boxes: a modal GtkMessageDialog. OK is the default response, so Return answers OK;
// closing the box is Cancel when it has one, else OK.
#include "gtk/gtk_backend_impl.h"
#include "gtk/gtk_host.h"
#include "platform/text.h"

namespace platform::gtk {
namespace {

constexpr UINT kButtonsMask = 0x0F;
constexpr UINT kIconMask = 0xF0;
constexpr UINT kIconError = 0x10;
constexpr UINT kIconWarning = 0x30;
constexpr gint kMinWidth = 260;

GtkMessageType MessageTypeFor(UINT type) {
  switch (type & kIconMask) {
    case kIconError: return GTK_MESSAGE_ERROR;
    case MB_ICONQUESTION: return GTK_MESSAGE_QUESTION;
    case kIconWarning: return GTK_MESSAGE_WARNING;
    case MB_ICONINFORMATION: return GTK_MESSAGE_INFO;
    default: return GTK_MESSAGE_OTHER;
  }
}

}  // namespace

int GtkBackend::MessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                           UINT type) {
  GtkWindow* parent = owner ? ToplevelOf(owner) : nullptr;
  GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, MessageTypeFor(type),
                                             GTK_BUTTONS_NONE, "%s", WideToUtf8(text).c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), WideToUtf8(caption).c_str());
  // Wide enough for a short caption beside the title bar's buttons: a box sized to a short text
  // alone gets its caption cut down to an ellipsis.
  gtk_widget_set_size_request(dialog, kMinWidth, -1);
  if (!parent) gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  const bool okCancel = (type & kButtonsMask) == MB_OKCANCEL;
  // The labels of the platform the programs were written for (a Chinese desktop).
  gtk_dialog_add_button(GTK_DIALOG(dialog), "确定", GTK_RESPONSE_OK);
  if (okCancel) gtk_dialog_add_button(GTK_DIALOG(dialog), "取消", GTK_RESPONSE_CANCEL);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  gtk_window_present(GTK_WINDOW(dialog));
  const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  if (response == GTK_RESPONSE_OK) return IDOK;
  return okCancel ? IDCANCEL : IDOK;
}

}  // namespace platform::gtk
