#pragma once
// The serial state of the link, global to the program, and the receive notification.
// The buffers exist from the start (zero-filled); CConferenceLink::AttachBuffers sets
// the lengths and makes that link the one that parses what arrives.
#include <cstdint>

class CConferenceLink;

extern int g_nLinkPort;             // n of the port COMn in use; 0 before the first search step
extern uint8_t* g_pLinkRxBuf;       // LINK_BUF_LEN bytes: what one read brought
extern uint8_t* g_pLinkTxBuf;       // LINK_BUF_LEN bytes: the outgoing frame in its first four
extern int g_nLinkBufLen;           // the most bytes one read takes
extern int g_nLinkBaudCode;         // the baud code of the line set-up
extern CConferenceLink* g_hLinkWnd; // the link that parses received bytes

// Called by the serial layer on the user-interface thread when bytes wait on a port.
// A port other than g_nLinkPort is left alone (earlier ports of the search stay open);
// otherwise the bytes are read and parsed before the call returns.
void OnPortReceive(int port);
