#pragma once
// The video library's application object. Its start-up (InitInstance) runs once, when
// the library is loaded, before a host can call Display: it starts the socket layer,
// and when that fails it shows string 101 with an OK button and the library stays
// unloaded, so Display then opens nothing. The socket layer of this platform has no
// start-up of its own; its start-up here checks that the process may open a socket of
// the internet families, which is what the start-up establishes. Nothing else in the
// library uses sockets.
//
// A message box needs the host's QApplication. When the library is loaded before the
// host made one, the message is held and shown by the host's first call of Display.
#include <functional>

// The caption of the library's message boxes (the class library's default caption: the
// library's own title).
inline constexpr char kTessmoTitle[] = "Tessmo";
// String 101, the system's text for a failed socket start-up.
inline constexpr char kSocketsInitFailed[] = "Windows 通信端口初始化失败。";

// Whether this process may use the socket layer: a socket of the internet families
// (IPv4, else IPv6) opens. The socket is closed again at once.
bool SocketLayerStartup();

class CTessmoApp {
public:
    using SocketStartup = std::function<bool()>;
    explicit CTessmoApp(SocketStartup socketStartup = SocketLayerStartup);

    // The start-up: true when the library may load. On failure string 101 is shown
    // (or held, see above) and the result is false.
    bool InitInstance();
    // Shows a held start-up message, once; needs a QApplication. Returns whether one
    // was shown.
    bool ShowHeldMessage();
    bool HasHeldMessage() const { return m_bMessageHeld; }

private:
    SocketStartup m_socketStartup;
    bool m_bMessageHeld = false;
};
