/*
 * Stores link requests as plain fields of theApp, with the flag m_bNewCommand raised last.
 */
#include "link/LinkMailbox.h"

#include "core/ConfApp.h"
#include "link/LinkProtocol.h"

void RequestLinkWord(int32_t command, int32_t mode) {
    theApp.m_nCommand = command;
    theApp.m_nLinkMode = mode;
    theApp.m_bNewCommand = 1;
}

void PostLinkCommand(int32_t word) {
    RequestLinkWord(word, LINK_MODE_CAMERA);
}
