#pragma once
// The compression manager: finds and opens codecs by type and handler, and runs a
// sequential compression on a host's compressor variables.
//
// Built in: kTypeVideo "MJPG" (motion JPEG through libjpeg-turbo) and kTypeVideo
// "DIB " (uncompressed pass-through). Both take 24-bit uncompressed pictures of either
// row order and decode to 24-bit bottom-up pictures.
#include <functional>
#include <memory>

#include "platform/codec/Codec.h"
#include "platform/codec/CompressorVars.h"

namespace codec {

constexpr uint32_t kHandlerUncompressed = FourCC('D', 'I', 'B', ' ');

using CodecFactory = std::function<std::unique_ptr<Codec>(uint32_t type, uint32_t handler, Mode mode)>;

// Adds a codec for a type and handler (ahead of the built-in ones); a second
// installation for the same pair replaces the first. Returns false for an empty factory.
bool InstallCodec(uint32_t type, uint32_t handler, CodecFactory factory);
void RemoveCodec(uint32_t type, uint32_t handler);

// Opens the codec for type and handler (handlers compare ignoring case); null when
// there is none. Close it with CloseCodec.
Codec* OpenCodec(uint32_t type, uint32_t handler, Mode mode);
// Closes and deletes the codec; returns its Close result (kOk for null).
int CloseCodec(Codec* codec);

// Sequential compression with vars.compressor: the start copies the input format,
// asks the compressor for its output format and buffer, and begins; false (with
// nothing left allocated) when the compressor refuses the format.
bool SeqCompressFrameStart(CompressorVars* vars, const BitmapInfo* in);
// Compresses one frame; returns the compressed data (valid until the next frame or
// the end) and its size in *size, or null on failure. flags are not used.
const void* SeqCompressFrame(CompressorVars* vars, unsigned flags, const void* bits, bool* keyFrame,
                             int32_t* size);
// Ends the sequence and frees what the start allocated; the compressor stays open.
void SeqCompressFrameEnd(CompressorVars* vars);
// Closes vars.compressor and clears it (the host's own clean-up of its choice).
void CompressorFree(CompressorVars* vars);

} // namespace codec
