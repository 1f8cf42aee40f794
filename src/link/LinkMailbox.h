#pragma once
// The one way a page asks the link for something: the request goes into the mailbox
// of the application object, and the next link tick takes it (sending at most one
// frame). A second request before that tick replaces the first.
#include <cstdint>

// m_nCommand := command, m_nLinkMode := mode, m_bNewCommand := 1.
void RequestLinkWord(int32_t command, int32_t mode);

// One camera word: RequestLinkWord(word, LINK_MODE_CAMERA); the next tick sends it once.
void PostLinkCommand(int32_t word);
