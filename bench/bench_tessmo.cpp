// The video library's per-frame cost: compress + decompress + draw of one captured
// frame through the playback window, at 320 x 240 and 1280 x 720, with MJPEG and with
// the uncompressed pass-through; and the three steps one by one. At 30 frames a
// second a frame has 33 ms.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <vector>

#include "platform/capture/SyntheticDriver.h"
#include "platform/codec/Codecs.h"
#include "platform/codec/DibDraw.h"
#include "platform/ui/MessageBox.h"
#include "tessmo/VideoPlayBackDlg.h"

namespace {

constexpr int kFrames = 8; // distinct pictures, so no step sees the same frame twice in a row

// The pictures are built before any timed loop, so filling them is never part of a figure. Picture
// i is drawn with step i * 5, so the eight use steps 0, 5 and so on up to 35.
std::vector<std::vector<uint8_t>> Frames(const codec::BitmapInfoHeader& f) {
    std::vector<std::vector<uint8_t>> frames(kFrames, std::vector<uint8_t>(codec::ImageSizeOf(f)));
    for (int i = 0; i < kFrames; ++i)
        capture::SyntheticDriver::Pattern(i * 5, f, frames[size_t(i)].data());
    return frames;
}

// Argument 0 selects MJPEG and any other value the pass-through. Compressor and decompressor both
// take their handler from here, so the two ends agree on the format.
uint32_t Handler(int64_t codecArg) {
    return codecArg == 0 ? codec::kFourCCMjpg : codec::kHandlerUncompressed;
}

void BM_FramePipeline(benchmark::State& state) {
    // The argument order is the one Sizes registers: width, height, codec.
    const int width = int(state.range(0)), height = int(state.range(1));
    // No capture window here: the frames are handed to the window directly.
    ui::SetMessageBoxHandler([](const ui::MessageBoxRequest&) { return ui::IDOK; });
    CVideoPlayBackDlg dlg;
    dlg.m_bmiCapture.bmiHeader = codec::Rgb24Header(width, height);
    dlg.m_compressVars.type = codec::kTypeVideo;
    dlg.m_compressVars.handler = Handler(state.range(2));
    // Only the MJPEG run opens a compressor here. The pass-through run is told apart by its
    // handler alone.
    if (state.range(2) == 0)
        dlg.m_compressVars.compressor =
            codec::OpenCodec(codec::kTypeVideo, codec::kFourCCMjpg, codec::Mode::Compress);
    dlg.OnInitDialog();
    // windowHandle() is null until the native window exists, so show() comes first. The wait is
    // limited to 20 passes, so a platform that never exposes the window cannot hang the run.
    dlg.show();
    // Painting reaches the window only once it is exposed.
    for (int n = 0; n < 20 && !dlg.windowHandle()->isExposed(); ++n)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The pictures come from the same header the window was given, so their size fits the format
    // ProcessFrame works with.
    const auto frames = Frames(dlg.m_bmiCapture.bmiHeader);
    int i = 0;
    for (auto _ : state) {
        capture::VideoHeader h;
        // The index wraps, so iteration 9 takes picture 1 again. The cast is needed because the
        // header's data pointer is not const.
        h.data = const_cast<uint8_t*>(frames[size_t(i++ % kFrames)].data());
        h.bufferLength = h.bytesUsed = uint32_t(frames[0].size());
        dlg.ProcessFrame(h);
    }
    // The compressor is freed after OnDestroy, so it still exists while the window shuts down. The
    // message box handler goes last, so a box raised during teardown is still answered without a
    // user.
    dlg.hide();
    dlg.OnDestroy();
    codec::CompressorFree(&dlg.m_compressVars);
    ui::SetMessageBoxHandler({});
    state.SetLabel(state.range(2) == 0 ? "MJPEG" : "pass-through");
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Compress(benchmark::State& state) {
    codec::BitmapInfo in{};
    in.bmiHeader = codec::Rgb24Header(int(state.range(0)), int(state.range(1)));
    codec::CompressorVars vars;
    vars.compressor = codec::OpenCodec(codec::kTypeVideo, Handler(state.range(2)), codec::Mode::Compress);
    // The start call fixes the input format for the whole sequence and must come before the first
    // frame. The end call must come before the compressor is freed.
    codec::SeqCompressFrameStart(&vars, &in);
    const auto frames = Frames(in.bmiHeader);
    int i = 0;
    int32_t size = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            codec::SeqCompressFrame(&vars, 0, frames[size_t(i++ % kFrames)].data(), nullptr, &size));
    codec::SeqCompressFrameEnd(&vars);
    codec::CompressorFree(&vars);
    // Each frame overwrites size, so this is the length of the last frame compressed, not an
    // average.
    state.counters["bytes/frame"] = double(size);
}

void BM_Decompress(benchmark::State& state) {
    codec::BitmapInfo in{};
    in.bmiHeader = codec::Rgb24Header(int(state.range(0)), int(state.range(1)));
    codec::CompressorVars vars;
    vars.compressor = codec::OpenCodec(codec::kTypeVideo, Handler(state.range(2)), codec::Mode::Compress);
    codec::SeqCompressFrameStart(&vars, &in);
    const auto frames = Frames(in.bmiHeader);
    std::vector<std::vector<uint8_t>> compressed;
    // Compression is done ahead of the timed loop. Each result is copied out, so nothing depends
    // on the returned pointer staying valid after the next call.
    for (const auto& f : frames) {
        int32_t size = 0;
        const auto* data =
            static_cast<const uint8_t*>(codec::SeqCompressFrame(&vars, 0, f.data(), nullptr, &size));
        compressed.emplace_back(data, data + size);
    }
    codec::BitmapInfoHeader format = vars.outFormat->bmiHeader;
    codec::Codec* decoder =
        codec::OpenCodec(codec::kTypeVideo, Handler(state.range(2)), codec::Mode::Decompress);
    codec::BitmapInfo out{};
    // The decoder first fills in its output format, then begins with that pair of formats. The
    // picture buffer can be sized only after this.
    decoder->DecompressGetFormat(&format, &out);
    decoder->DecompressBegin(&format, &out.bmiHeader);
    std::vector<uint8_t> picture(codec::ImageSizeOf(out.bmiHeader));
    int i = 0;
    for (auto _ : state) {
        const auto& c = compressed[size_t(i++ % kFrames)];
        // MJPEG frames differ in length, so the header must carry the byte count of the frame
        // being decoded. format is a copy, so the compressor's own header stays as it was.
        format.biSizeImage = uint32_t(c.size());
        benchmark::DoNotOptimize(decoder->Decompress(&format, c.data(), &out.bmiHeader, picture.data()));
    }
    codec::CloseCodec(decoder);
    codec::SeqCompressFrameEnd(&vars);
    codec::CompressorFree(&vars);
}

// Both sizes draw the same 320 x 240 source area onto the same target, so the larger frame does
// not mean more pixels drawn.
void BM_DrawTopLeft(benchmark::State& state) {
    const codec::BitmapInfoHeader f = codec::Rgb24Header(int(state.range(0)), int(state.range(1)));
    const auto frames = Frames(f);
    QImage target(320, 240, QImage::Format_RGB32);
    QPainter painter(&target);
    codec::DibDraw draw;
    int i = 0;
    for (auto _ : state)
        draw.Draw(painter, 0, 0, -1, -1, &f, frames[size_t(i++ % kFrames)].data(), 0, 0, 320, 240);
}

// Gives four runs, both sizes for MJPEG and then both for the pass-through. For example {1280,
// 720, 1} is the large uncompressed one.
void Sizes(benchmark::internal::Benchmark* b) {
    for (const int codecArg : {0, 1})
        for (const auto& [w, h] : {std::pair{320, 240}, {1280, 720}})
            b->Args({w, h, codecArg});
    b->ArgNames({"width", "height", "passthrough"})->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_FramePipeline)->Apply(Sizes);
BENCHMARK(BM_Compress)->Apply(Sizes);
BENCHMARK(BM_Decompress)->Apply(Sizes);
BENCHMARK(BM_DrawTopLeft)->Args({320, 240, 0})->Args({1280, 720, 0})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set before. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
