#pragma once
// The customer-service module's four entry points, as the client finds them by name.
// All texts are zero-terminated byte strings; results of one byte are non-zero for yes.
extern "C" {

// Called back by the module with a zero-terminated UTF-8 text, on any thread.
typedef int (*svcchat_callback)(const char* text);

// Connects to the service host for the player's request fields; non-zero when ready.
unsigned char init(const char* host, const char* account, const char* channel, const char* field1,
                   const char* field4, const char* field2, const char* field5, const char* field3,
                   const char* field6, const char* kind);
// Registers the callback for incoming news.
void ongetlok(svcchat_callback callback);
// Non-zero when the chat may be opened for the player.
unsigned char setacc(const char* account, const char* channel, const char* prefix, const char* field1);
// The chat page address (UTF-8), owned by the module and valid until the next call.
const char* setlnk(const char* account, const char* channel, const char* field0, const char* prefix,
                   const char* field1);
}
