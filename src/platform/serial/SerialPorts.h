#pragma once
// The serial line, in the six calls the link uses: open a numbered port, set the line
// parameters, install a receive notification, set the timing (nothing to do here),
// read and write. Port n (COMn) is the device named by the key "COMn" of the section
// "Ports" of the configuration file (System/serial.ini), /dev/ttyS<n-1> when the file
// names none. Every call returns SIO_OK (0) on success, a negative code otherwise;
// Read and Write return a byte count.
//
// Ports are opened on the user-interface thread and the notification is called there,
// from the event loop, as soon as at least the threshold of bytes is waiting. A port
// stays open until the device goes away or fails (a read, write or resource error
// closes it), Close or CloseAll; opening an open port fails. Every open port is closed
// on the way out of the program: when the application object goes, and on exit().
#include <QString>
#include <cstdint>
#include <functional>

namespace serial {

constexpr int SIO_OK = 0;
constexpr int SIO_BADPORT = -1;  // port number out of range, or the port is not open
constexpr int SIO_OPENFAIL = -2; // the device could not be opened
constexpr int SIO_ALREADY_OPEN = -3;
constexpr int SIO_BADPARM = -4; // a baud or line code this layer does not know
constexpr int SIO_WRITEFAIL = -5;

// Codes of the line set-up: baud 12 is 9600 baud; line mode 3 is 8 data bits, no
// parity, one stop bit.
constexpr int BAUD_9600 = 12;
constexpr int LINE_8N1 = 3;

constexpr int MAX_PORT = 255;

using ReceiveCallback = std::function<void(int port)>;

// The file the device names are read from (System/serial.ini of the program directory).
void SetConfigFile(const QString& iniFile);
QString ConfigFile();
// The device of port n: key COMn of section Ports, /dev/ttyS<n-1> when none is given.
QString DevicePath(int port);

int Open(int port);
int SetLine(int port, int baudCode, int lineMode);
// Calls back with the port number whenever at least `threshold` bytes are waiting.
int SetReceiveCallback(int port, ReceiveCallback callback, int threshold);
// The timing set-up of the original library; the values are accepted and change nothing.
int SetTimeouts(int port, int value1, int value2);
// Non-blocking: takes up to maxLen waiting bytes; returns their count (0 = nothing).
int Read(int port, uint8_t* buffer, int maxLen);
// Writes the bytes; returns the count written or a negative code.
int Write(int port, const uint8_t* buffer, int len);

bool IsOpen(int port);
// Closes one port (nothing happens when it is not open).
void Close(int port);
// Closes every open port.
void CloseAll();

} // namespace serial
