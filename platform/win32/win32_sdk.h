#pragma once
// The Windows SDK headers for the files of the Windows backend.
//
// Our platform layer reuses the platform's own names (CreateWindow, MessageBox, WM_PAINT...), and
// the SDK defines many of them as macros. A backend file therefore includes every header of ours
// first and this one last. After it:
// - the message, style and key numbers are the SDK's macros, with the same values as ours, so
//   write them unqualified (never `platform::WM_PAINT`);
// - our types are reached inside `namespace platform` or as `platform::HWND`, the SDK's as
//   `::HWND`, `::RECT`... (they are different types: convert at the boundary);
// - the SDK's "A/W" function macros that clash with our function names are removed: call the SDK
//   by its wide name (::CreateWindowExW, ::MessageBoxW, ::GetPrivateProfileStringW...).
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#include <winsock2.h>
#include <windows.h>

#undef CreateDirectory
#undef CreateWindow
#undef DefWindowProc
#undef DeleteFile
#undef FindResource
#undef GetFileAttributes
#undef GetModuleFileName
#undef GetPrivateProfileInt
#undef GetPrivateProfileString
#undef GetVersionEx
#undef GetWindowText
#undef LoadCursor
#undef LoadMenu
#undef MessageBox
#undef PostMessage
#undef RemoveDirectory
#undef SendMessage
#undef SetWindowText
#undef TranslateAccelerator
#undef WritePrivateProfileString
#undef RegCreateKeyEx
#undef RegDeleteTree
#undef RegOpenKeyEx
#undef RegSetValueEx
#undef HKEY_CURRENT_USER
#undef interface
#undef far
#undef near
