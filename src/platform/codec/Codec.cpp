/*
 * Supplies the default answers of the codec interface: the format, size, begin and data operations
 * refuse with kUnsupported, while the end and close operations succeed because nothing is held
 * here. A derived codec can override one direction alone, and a caller may still end and close it.
 */
#include "platform/codec/Codec.h"

namespace codec {

int Codec::CompressGetFormat(const BitmapInfoHeader*, void*) {
    return kUnsupported;
}
int Codec::CompressGetSize(const BitmapInfoHeader*, const BitmapInfoHeader*) {
    return kUnsupported;
}
int Codec::CompressBegin(const BitmapInfoHeader*, const BitmapInfoHeader*) {
    return kUnsupported;
}
int Codec::Compress(const BitmapInfoHeader*, const void*, BitmapInfoHeader*, void*, uint32_t*, bool*, int) {
    return kUnsupported;
}
int Codec::CompressEnd() {
    return kOk;
}
int Codec::DecompressGetFormat(const BitmapInfoHeader*, void*) {
    return kUnsupported;
}
int Codec::DecompressBegin(const BitmapInfoHeader*, const BitmapInfoHeader*) {
    return kUnsupported;
}
int Codec::Decompress(const BitmapInfoHeader*, const void*, const BitmapInfoHeader*, void*) {
    return kUnsupported;
}
int Codec::DecompressEnd() {
    return kOk;
}
int Codec::Close() {
    return kOk;
}

} // namespace codec
