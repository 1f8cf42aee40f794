#pragma once
// The conference link's frame and words. Everything on the line travels in frames of
// four bytes: the PC sends 24-bit command words, the central unit sends replies to
// unit polls and microphone events. b3 is the checksum: the four bytes add up to 0xFF.
#include <array>
#include <cstdint>

// Frame types (b0 of a frame from the central unit).
constexpr uint8_t LINK_FRAME_REPLY = 0xF9;
constexpr uint8_t LINK_FRAME_MIC_EVENT = 0xE0;

// Status bits of a reply (b1).
constexpr uint8_t LINK_STATUS_ENABLED = 0x80;
constexpr uint8_t LINK_STATUS_SIGNED_IN = 0x40;
constexpr uint8_t LINK_STATUS_MIC_OPEN = 0x20;
constexpr uint8_t LINK_STATUS_KEYS = 0x1F;

// Microphone event codes (b1 of a microphone event).
constexpr uint8_t LINK_MIC_CLOSED = 0x00;
constexpr uint8_t LINK_MIC_OPENED = 0x01;
constexpr uint8_t LINK_MIC_OPENED_2 = 0x02;
constexpr uint8_t LINK_MIC_CLOSED_4 = 0x04;
constexpr uint8_t LINK_MIC_PRIORITY = 0x08;
constexpr uint8_t LINK_MIC_CLOSED_30 = 0x30;

// Command words. Words that address one unit carry it in the low byte: use
// LinkUnitWord(LINK_CMD_POLL_UNIT, 7) for 0xFA0007.
constexpr int LINK_CMD_BEGIN = 0xF0010F;
constexpr int LINK_CMD_END = 0xF00120;
constexpr int LINK_CMD_POLL_UNIT = 0xFA0000;
constexpr int LINK_CMD_SIGNIN_START = 0xF40102;
constexpr int LINK_CMD_SIGNIN_SUPPLEMENT = 0xF40104;
constexpr int LINK_CMD_SIGNIN_STOP = 0xF40105;
constexpr int LINK_CMD_SIGNIN_UNIT = 0xF30000;
constexpr int LINK_CMD_VOTE_3KEY = 0xF75501;
constexpr int LINK_CMD_VOTE_3KEY_MULTI = 0xF75507;
constexpr int LINK_CMD_VOTE_5KEY = 0xF75503;
constexpr int LINK_CMD_VOTE_5KEY_MULTI = 0xF75505;
constexpr int LINK_CMD_VOTE_STOP = 0xF75508;
constexpr int LINK_CMD_MIC_CLOSE_ALL = 0xFBFFFF;
constexpr int LINK_CMD_MIC_OPEN = 0xFC0000;
constexpr int LINK_CMD_MIC_CLOSE = 0xFB0000;
constexpr int LINK_CMD_UNIT_FORBID = 0xF20000;
constexpr int LINK_CMD_UNIT_ALLOW = 0xF20800;
constexpr int LINK_CMD_SPEAK_MODE = 0xFE0000; // with LinkSpeakModeWord(mm, nn)
constexpr int LINK_CMD_SPEAK_MODE_1 = 0xFE8103;
constexpr int LINK_CMD_SPEAK_MODE_2 = 0xFE0401;
constexpr int LINK_CMD_SPEAK_MODE_3 = 0xFE0201;
constexpr int LINK_CMD_CAM_UP = 0xE6CC55;
constexpr int LINK_CMD_CAM_DOWN = 0xE6C655;
constexpr int LINK_CMD_CAM_LEFT = 0xE69E55;
constexpr int LINK_CMD_CAM_RIGHT = 0xE69C55;
constexpr int LINK_CMD_CAM_ZOOM_IN = 0xE6F855;
constexpr int LINK_CMD_CAM_ZOOM_OUT = 0xE6C055;
constexpr int LINK_CMD_CAM_IRIS_OPEN = 0xE6FC55;
constexpr int LINK_CMD_CAM_IRIS_CLOSE = 0xE6FE55;
constexpr int LINK_CMD_CAM_STOP = 0xE6CF55;
constexpr int LINK_CMD_CAM_SPEED_UP = 0xE6E655;
constexpr int LINK_CMD_CAM_SPEED_DOWN = 0xE6CE55;
constexpr int LINK_CMD_CAM_PANORAMA = 0xE6F655;
constexpr int LINK_CMD_CAM_RS422 = 0xE6F455;
constexpr int LINK_CMD_CAM_RS232 = 0xE6F555;
constexpr int LINK_CMD_CAM_PELCO_D = 0xE68A55;
constexpr int LINK_CMD_CAM_VISCA = 0xE68B55;
constexpr int LINK_CMD_CAM_SELECT = 0xE60055; // with LinkCameraSelectWord(k)
constexpr int LINK_CMD_CAM_SAVE_PRESET = 0xE6F055;
constexpr int LINK_CMD_CAM_CLEAR_PRESETS = 0xE6F255;

// Link modes: the value of theApp.m_nLinkMode.
constexpr int LINK_MODE_SCAN = 1;
constexpr int LINK_MODE_FIRST_POLL = 2;
constexpr int LINK_MODE_CHECK_POLL = 3;
constexpr int LINK_MODE_CAMERA = 4;
constexpr int LINK_MODE_MIC = 5;
constexpr int LINK_MODE_COMMAND = 6;
constexpr int LINK_MODE_SIGNIN_END = 7;
constexpr int LINK_MODE_SIGNIN_POLL = 8;
constexpr int LINK_MODE_UNUSED_9 = 9;
constexpr int LINK_MODE_VOTE_COMMAND = 10;
constexpr int LINK_MODE_VOTE_POLL = 11;
constexpr int LINK_MODE_VOTE_END = 12;
constexpr int LINK_MODE_UNIT_POLL = 13;
constexpr int LINK_MODE_IDLE = 14;
constexpr int LINK_MODE_VOTE_DONE = 15;

// Timers of the link (ids and periods in milliseconds).
constexpr int TIMER_SIGNIN_POLL = 2;
constexpr int TIMER_VOTE_POLL = 3;
constexpr int TIMER_FIRST_POLL = 5;
constexpr int TIMER_LINK_IDLE = 6;
constexpr int TIMER_LINK_TICK = 8;
constexpr int TIMER_PORT_REOPEN = 9; // a failed port is opened again once a second
constexpr int LINK_TICK_FAST_MS = 30;
constexpr int LINK_TICK_SLOW_MS = 200; // while a line check runs
constexpr int LINK_ONE_SHOT_MS = 500;
constexpr int LINK_REOPEN_MS = 1000;
// How long the first bytes of a frame cut by the end of a read wait for the rest.
constexpr int LINK_CARRY_MS = 100;

// The message by which received bytes reached the main window; kept for its value.
constexpr int WM_LINK_DATA = 0x0400 + 101;

// The sizes of the serial buffers and the line set-up code.
constexpr int LINK_BUF_LEN = 1024;
constexpr int LINK_BAUD_CODE = 12;

constexpr int LinkUnitWord(int base, int unit) {
    return base | (unit & 0xFF);
}
constexpr int LinkSpeakModeWord(int modeByte, int speakers) {
    return LINK_CMD_SPEAK_MODE | ((modeByte & 0xFF) << 8) | (speakers & 0xFF);
}
constexpr int LinkCameraSelectWord(int camera) {
    return LINK_CMD_CAM_SELECT | ((camera & 0xFF) << 8);
}

constexpr uint8_t LinkChecksum(uint8_t b0, uint8_t b1, uint8_t b2) {
    return static_cast<uint8_t>(~(b0 + b1 + b2) & 0xFF);
}

// One frame of four bytes.
struct LinkFrame {
    std::array<uint8_t, 4> b{};

    // The outgoing frame of a command word: its three low bytes, high first, then the checksum.
    static constexpr LinkFrame FromCommand(int word) {
        LinkFrame f;
        f.b[0] = static_cast<uint8_t>(word >> 16);
        f.b[1] = static_cast<uint8_t>(word >> 8);
        f.b[2] = static_cast<uint8_t>(word);
        f.b[3] = LinkChecksum(f.b[0], f.b[1], f.b[2]);
        return f;
    }
    static constexpr LinkFrame Make(uint8_t b0, uint8_t b1, uint8_t b2) {
        LinkFrame f;
        f.b = {b0, b1, b2, LinkChecksum(b0, b1, b2)};
        return f;
    }
    static constexpr LinkFrame FromBytes(const uint8_t* p) {
        LinkFrame f;
        f.b = {p[0], p[1], p[2], p[3]};
        return f;
    }
    constexpr bool IsValid() const { return LinkChecksum(b[0], b[1], b[2]) == b[3]; }
    // The 24-bit word the first three bytes carry.
    constexpr int Word() const { return (b[0] << 16) | (b[1] << 8) | b[2]; }
};
