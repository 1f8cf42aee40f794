#pragma once
// The video library's one export, for hosts that load libTessmo.so at run time:
//
//   extern "C" void Display(QWidget* captureWindow, codec::BitmapInfo videoFormat,
//                           codec::CompressorVars compressVars);
//
// A host that owns a capture window (platform/capture/Capture.h) and has chosen a
// compressor calls Display; it returns when the user closes the playback window. The
// host keeps its capture window and its compressor (the library ends only its own
// compression sequence). A call while one runs, or without a QApplication, returns at
// once. (The name is declared here only as a type: the windowing headers of the
// toolkit also use the word Display.)
#include "platform/codec/BitmapInfo.h"
#include "platform/codec/CompressorVars.h"

class QWidget;

using DisplayFunction = void (*)(QWidget* captureWindow, codec::BitmapInfo videoFormat,
                                 codec::CompressorVars compressVars);
inline constexpr char kDisplaySymbol[] = "Display";
