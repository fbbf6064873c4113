// Message boxes: a GtkMessageDialog answered inside the platform's nested loop. OK is the default
// response, so Return answers OK; closing the box is Cancel when it has one, else OK. The box
// takes no grab: like every window of the program it shares GTK's one window group, where a grab
// would stop them all, and blocking the owner is the platform's job (it disables the owner while
// the box is up). An end of the program's loop ends the box too, as the quit message ends a box on
// Windows.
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

struct BoxRun {
  bool answered = false;
  gint response = GTK_RESPONSE_NONE;
};

void OnResponse(GtkDialog*, gint response, gpointer data) {
  auto* run = static_cast<BoxRun*>(data);
  run->answered = true;
  run->response = response;
}

}  // namespace

int GtkBackend::MessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                           UINT type) {
  GtkWindow* parent = owner ? ToplevelOf(owner) : nullptr;
  GtkWidget* dialog = gtk_message_dialog_new(parent, GtkDialogFlags(0), MessageTypeFor(type),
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
  BoxRun run;
  g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), &run);
  // Closing from the title bar answers through "response"; the box stays until it is read.
  g_signal_connect(dialog, "delete-event", G_CALLBACK(gtk_true), nullptr);
  gtk_window_present(GTK_WINDOW(dialog));
  RunNestedLoop([&run] { return run.answered; });
  gtk_widget_destroy(dialog);
  const gint response = run.response;
  if (response == GTK_RESPONSE_OK) return IDOK;
  return okCancel ? IDCANCEL : IDOK;
}

}  // namespace platform::gtk
