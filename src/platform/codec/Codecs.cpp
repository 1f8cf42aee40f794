/*
 * Looks codecs up in a list of installed factories before the built-in ones, and drives a
 * compressor through a sequence of frames. SeqCompressFrameStart leaves its formats and output
 * buffer in the CompressorVars, SeqCompressFrame reuses them for each picture, and
 * SeqCompressFrameEnd frees them. The list has no lock, so installs, removals and opens must not
 * overlap across threads.
 */
#include "platform/codec/Codecs.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/codec/MjpegCodec.h"
#include "platform/codec/PassThroughCodec.h"

namespace codec {
namespace {

// Folds each byte separately, lowest first, so "mjpg" (0x67706A6D) becomes "MJPG" (0x47504A4D).
// The uint8_t casts keep toupper's argument in its valid range.
uint32_t UpperFourCC(uint32_t code) {
    uint32_t r = 0;
    for (int i = 0; i < 4; ++i) {
        const auto c = uint8_t(code >> (8 * i));
        r |= uint32_t(uint8_t(std::toupper(c))) << (8 * i);
    }
    return r;
}

struct Installed {
    uint32_t type;
    uint32_t handler;
    CodecFactory factory;
};

// The function-local static is built on first use, so a codec may be installed even during static
// initialization.
std::vector<Installed>& InstalledCodecs() {
    static std::vector<Installed> list;
    return list;
}

} // namespace

bool InstallCodec(uint32_t type, uint32_t handler, CodecFactory factory) {
    if (!factory)
        return false;
    // Dropping an equal pair first keeps the pairs unique, so OpenCodec can stop at its first
    // match.
    RemoveCodec(type, handler);
    InstalledCodecs().push_back({UpperFourCC(type), UpperFourCC(handler), std::move(factory)});
    return true;
}

void RemoveCodec(uint32_t type, uint32_t handler) {
    auto& list = InstalledCodecs();
    std::erase_if(list, [&](const Installed& i) {
        return i.type == UpperFourCC(type) && i.handler == UpperFourCC(handler);
    });
}

Codec* OpenCodec(uint32_t type, uint32_t handler, Mode mode) {
    const uint32_t t = UpperFourCC(type), h = UpperFourCC(handler);
    // The factory sees the codes in the caller's own case, not folded. Ownership passes to the
    // caller, and a null from the factory is returned without trying the built-in codecs.
    for (const auto& i : InstalledCodecs())
        if (i.type == t && i.handler == h)
            return i.factory(type, handler, mode).release();
    if (t != UpperFourCC(kTypeVideo))
        return nullptr;
    if (h == kFourCCMjpg)
        return new MjpegCodec(mode);
    if (h == kHandlerUncompressed)
        return new PassThroughCodec(mode);
    return nullptr;
}

int CloseCodec(Codec* codec) {
    if (!codec)
        return kOk;
    const int r = codec->Close();
    delete codec;
    return r;
}

bool SeqCompressFrameStart(CompressorVars* vars, const BitmapInfo* in) {
    if (!vars || !vars->compressor || !in)
        return false;
    Codec* c = vars->compressor;
    const int formatSize = c->CompressGetFormat(&in->bmiHeader, nullptr);
    // Error codes are negative, so this one test catches refusals as well as records too small for
    // a header.
    if (formatSize < int(sizeof(BitmapInfoHeader)))
        return false;
    // The record is at least a whole BitmapInfo, zero beyond what the compressor writes.
    const size_t allocated = std::max<size_t>(size_t(formatSize), sizeof(BitmapInfo));
    // These blocks come from the C allocator because SeqCompressFrameEnd releases them with free.
    auto* out = static_cast<BitmapInfo*>(std::calloc(1, allocated));
    auto* input = static_cast<BitmapInfo*>(std::calloc(1, sizeof(BitmapInfo)));
    if (!out || !input || c->CompressGetFormat(&in->bmiHeader, out) != kOk) {
        std::free(out);
        std::free(input);
        return false;
    }
    std::memcpy(input, in, sizeof(BitmapInfo));
    // An error or zero capacity leaves bits null and so shares the failure path below.
    const int capacity = c->CompressGetSize(&input->bmiHeader, &out->bmiHeader);
    void* bits = capacity > 0 ? std::malloc(size_t(capacity)) : nullptr;
    if (!bits || c->CompressBegin(&input->bmiHeader, &out->bmiHeader) != kOk) {
        std::free(bits);
        std::free(out);
        std::free(input);
        return false;
    }
    // The variables are written once all steps have succeeded, so a refused start leaves them
    // untouched.
    vars->inFormat = input;
    vars->outFormat = out;
    vars->outBits = bits;
    vars->outCapacity = uint32_t(capacity);
    vars->frame = 0;
    vars->flags |= kCompVarsValid;
    return true;
}

const void* SeqCompressFrame(CompressorVars* vars, unsigned, const void* bits, bool* keyFrame,
                             int32_t* size) {
    if (!vars || !vars->compressor || !vars->inFormat || !vars->outBits || !bits)
        return nullptr;
    uint32_t outSize = 0;
    bool key = false;
    const int r = vars->compressor->Compress(&vars->inFormat->bmiHeader, bits, &vars->outFormat->bmiHeader,
                                             vars->outBits, &outSize, &key, vars->quality);
    if (r != kOk || outSize > vars->outCapacity)
        return nullptr;
    ++vars->frame;
    if (keyFrame)
        *keyFrame = key;
    if (size)
        *size = int32_t(outSize);
    return vars->outBits;
}

void SeqCompressFrameEnd(CompressorVars* vars) {
    if (!vars)
        return;
    // A set inFormat marks a start that succeeded, so CompressEnd is paired with a begin. The
    // pointers are nulled afterwards, which makes a second call harmless.
    if (vars->compressor && vars->inFormat)
        vars->compressor->CompressEnd();
    std::free(vars->inFormat);
    std::free(vars->outFormat);
    std::free(vars->outBits);
    std::free(vars->prevBits);
    vars->inFormat = nullptr;
    vars->outFormat = nullptr;
    vars->outBits = nullptr;
    vars->prevBits = nullptr;
    vars->outCapacity = 0;
}

void CompressorFree(CompressorVars* vars) {
    if (!vars)
        return;
    // The sequence has to end first, since ending it still calls the compressor.
    SeqCompressFrameEnd(vars);
    CloseCodec(vars->compressor);
    vars->compressor = nullptr;
    vars->flags &= ~kCompVarsValid;
}

} // namespace codec
