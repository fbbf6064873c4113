#pragma once
// The fixed names of the installation.

namespace installer {

inline constexpr wchar_t kInstallRootName[] = L"playden";
inline constexpr wchar_t kInstallFolderName[] = L"dkmrhold";
inline constexpr wchar_t kClientFile[] = L"Zorvikdkmr.exe";
inline constexpr wchar_t kUninstallerFile[] = L"unists.exe";
inline constexpr wchar_t kPayloadFile[] = L"AllExe.zip";
inline constexpr wchar_t kSettingsFile[] = L"static.ini";
inline constexpr wchar_t kManifestFolder[] = L"unist";
inline constexpr wchar_t kManifestFile[] = L"unist.xml";
inline constexpr wchar_t kGameName[] = L"Duskmere";
inline constexpr wchar_t kGameWord[] = L"dkmr";
inline constexpr wchar_t kPayloadType[] = L"ALLNEED";
inline constexpr int kPayloadId = 129;
// The icon the shortcuts show: a PNG the installer carries and writes beside the client.
inline constexpr wchar_t kIconType[] = L"PNG";
inline constexpr int kIconId = 148;
inline constexpr wchar_t kIconFile[] = L"Duskmere.png";

// The files the payload puts into the install folder.
inline constexpr const wchar_t* kPayloadFiles[] = {
    L"Zorvikdkmr.exe", L"svcchat.dll", L"svcutil.dll", L"libcurl.dll", L"log4cplus.dll", L"unists.exe",
};

}  // namespace installer
