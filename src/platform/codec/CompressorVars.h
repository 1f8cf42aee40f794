#pragma once
// The compressor variables a host fills when the operator chooses a compressor, and
// the state of a sequential compression (SeqCompressFrameStart ... End in Codecs.h).
#include <cstdint>

#include "platform/codec/BitmapInfo.h"

namespace codec {

class Codec;

enum : uint32_t { kCompVarsValid = 0x1 };
constexpr int32_t kQualityDefault = -1;

struct CompressorVars {
    int32_t size = sizeof(CompressorVars);
    uint32_t flags = 0;
    Codec* compressor = nullptr; // the open compressor; null when the host chose no compression
    uint32_t type = 0;           // kTypeVideo
    uint32_t handler = 0;        // four-character code of the compressor
    // Filled by a running sequence and freed by SeqCompressFrameEnd.
    BitmapInfo* inFormat = nullptr;
    BitmapInfo* outFormat = nullptr; // a record of the compressor's format size
    void* outBits = nullptr;
    void* prevBits = nullptr;
    int32_t frame = 0;
    int32_t keyRate = 0;
    int32_t dataRate = 0;
    int32_t quality = kQualityDefault; // 0 to 10000, or kQualityDefault
    int32_t keyCount = 0;
    void* state = nullptr;
    int32_t stateSize = 0;
    uint32_t outCapacity = 0; // bytes of outBits
};

} // namespace codec
