/*
 * Defines the link's global serial state and hands a receive notice to the registered link,
 * dropping it when none is registered or the port differs.
 */
#include "link/LinkSerial.h"

#include "link/ConferenceLink.h"
#include "link/LinkProtocol.h"

namespace {
uint8_t g_rxStorage[LINK_BUF_LEN] = {};
uint8_t g_txStorage[LINK_BUF_LEN] = {};
} // namespace

int g_nLinkPort = 0;
uint8_t* g_pLinkRxBuf = g_rxStorage;
uint8_t* g_pLinkTxBuf = g_txStorage;
int g_nLinkBufLen = LINK_BUF_LEN;
int g_nLinkBaudCode = LINK_BAUD_CODE;
CConferenceLink* g_hLinkWnd = nullptr;

void OnPortReceive(int port) {
    if (port != g_nLinkPort || !g_hLinkWnd)
        return;
    g_hLinkWnd->ReadPort(port);
}
