# System libraries of the WebBrowser engine: COM and OLE, automation values, the control's
# interface ids, window subclassing, the Internet cache, the shell's folders and the registry (the
# control's features).
target_link_libraries(platform_win32 PUBLIC ole32 oleaut32 uuid comctl32 wininet shell32 advapi32)
