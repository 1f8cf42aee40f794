#include "tessmo/VideoPlayBackDlg.h"

#include <QMenuBar>
#include <QPainter>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>
#include <cstring>

#include "platform/capture/Capture.h"
#include "platform/codec/Codecs.h"
#include "platform/ui/MessageBox.h"
#include "tessmo/TessmoApp.h"

namespace {

// The frame callback gets no context argument, so this pointer is its only way to the dialog. It
// is set from the start of DoModal until the start of OnDestroy, and null means that arriving
// frames are dropped.
CVideoPlayBackDlg* s_pRunning = nullptr;

constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 240;
constexpr int kPreviewRateMs = 24;
constexpr int kSaveCommand = 32771;

void PutU16(QByteArray& b, int at, uint16_t v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}
// Low byte first, whatever the byte order of the machine: 230454 (0x00038436) is stored as 36 84
// 03 00.
void PutU32(QByteArray& b, int at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Copies the header out of the raw format bytes, which avoids reading the byte buffer through a
// struct pointer. A format that is too short, such as a cleared one, yields a default header and
// is not read.
codec::BitmapInfoHeader HeaderOf(const std::vector<uint8_t>& format) {
    codec::BitmapInfoHeader h;
    if (format.size() >= sizeof h)
        std::memcpy(&h, format.data(), sizeof h);
    return h;
}

} // namespace

CVideoPlayBackDlg::CVideoPlayBackDlg()
    : QDialog(nullptr,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Playback window"));
    setAccessibleName(windowTitle());
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_pMenuBar = new QMenuBar(this);
    // Keeps the menu bar inside the window, where its height is part of the layout.
    m_pMenuBar->setNativeMenuBar(false);
    QMenu* menu = m_pMenuBar->addMenu(QStringLiteral("另存图片"));
    m_pSaveAction = menu->addAction(QStringLiteral("另存"));
    m_pSaveAction->setData(kSaveCommand);
    connect(m_pSaveAction, &QAction::triggered, this, [this] { OnSavePicture(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(m_pMenuBar);
    layout->addSpacing(kPictureHeight);
    // PictureRect takes the same size hint as its top edge. The two must stay in step, or the
    // picture would be cut off or leave a gap.
    const int top = m_pMenuBar->sizeHint().height();
    setFixedSize(kPictureWidth, top + kPictureHeight);
    move(200, 0);
}

// Covers a dialog destroyed without OnDestroy having run; a pointer to another dialog is left
// alone.
CVideoPlayBackDlg::~CVideoPlayBackDlg() {
    if (s_pRunning == this)
        s_pRunning = nullptr;
}

CVideoPlayBackDlg* CVideoPlayBackDlg::Running() {
    return s_pRunning;
}

QRect CVideoPlayBackDlg::PictureRect() const {
    return QRect(0, m_pMenuBar->sizeHint().height(), kPictureWidth, kPictureHeight);
}

// Underscores stand in for colons, which some file systems refuse: 14:05:09 gives "14_05_09.bmp".
// Two saves within one second propose the same name.
QString CVideoPlayBackDlg::PictureFileName(const QTime& time) {
    return time.toString(QStringLiteral("HH_mm_ss")) + QStringLiteral(".bmp");
}

void CVideoPlayBackDlg::Message(const QString& text, const QString& caption) {
    ui::MessageBox(this, text, caption.isEmpty() ? QString::fromUtf8(kTessmoTitle) : caption, ui::MB_OK);
}

// The pointer is set before OnInitDialog because that installs the frame callback. Set-up messages
// appear before the playback window does, since only exec shows it. OnDestroy runs after the loop
// ends, while the members are still intact.
int CVideoPlayBackDlg::DoModal() {
    s_pRunning = this;
    OnInitDialog();
    const int result = exec();
    OnDestroy();
    return result;
}

// The order matters: the decompressor's input format is what InitCompressor left behind, and
// capture is connected last so that frames find both codecs ready. A failed step is reported but
// does not keep the window from opening.
bool CVideoPlayBackDlg::OnInitDialog() {
    m_hDrawDib = std::make_unique<codec::DibDraw>();
    if (!m_hDrawDib)
        Message(QStringLiteral("DrawDibOpen function error"));
    InitCompressor();
    InitDecompressor();
    ConnectCapture();
    m_pSaveAction->setEnabled(m_bDecompressing);
    return true;
}

void CVideoPlayBackDlg::InitCompressor() {
    codec::Codec* compressor = m_compressVars.compressor;
    if (!compressor) {
        // No compressor (the host chose uncompressed frames): frames pass as captured,
        // so the decompressor's input is the capture format.
        m_pCompressedFormat.assign(sizeof(codec::BitmapInfo), 0);
        std::memcpy(m_pCompressedFormat.data(), &m_bmiCapture, sizeof m_bmiCapture);
        return;
    }
    // A sequence of the host's own is not this library's to end: start with none.
    m_compressVars.inFormat = nullptr;
    // The input format was cleared above and the three output fields follow; the host's buffers
    // are only let go of here, not freed.
    m_compressVars.outFormat = nullptr;
    m_compressVars.outBits = nullptr;
    m_compressVars.prevBits = nullptr;
    // Asked twice: with a null target the call returns the size needed, then it fills a buffer of
    // at least that size. If the second call fails, the format is left empty and the decompressor
    // starts from a blank header.
    const int size = compressor->CompressGetFormat(&m_bmiCapture.bmiHeader, nullptr);
    if (size >= int(sizeof(codec::BitmapInfoHeader))) {
        // At least a whole 44-byte record, zero beyond what the compressor writes.
        m_pCompressedFormat.assign(std::max<size_t>(size_t(size), sizeof(codec::BitmapInfo)), 0);
        if (compressor->CompressGetFormat(&m_bmiCapture.bmiHeader, m_pCompressedFormat.data()) != codec::kOk)
            m_pCompressedFormat.clear();
    }
    // If the sequence does not start, ProcessFrame drops every frame while a compressor is set.
    m_bCompressing = codec::SeqCompressFrameStart(&m_compressVars, &m_bmiCapture);
    if (!m_bCompressing)
        Message(QStringLiteral("ICSeqCompressFrameStart In InitCompressor ERROR"));
}

void CVideoPlayBackDlg::InitDecompressor() {
    m_decompressVars = m_compressVars;
    m_decompressVars.inFormat = nullptr;
    m_decompressVars.outFormat = nullptr;
    m_decompressVars.outBits = nullptr;
    m_decompressVars.prevBits = nullptr;
    uint32_t type = m_compressVars.type, handler = m_compressVars.handler;
    if (!m_compressVars.compressor) {
        const uint32_t compression = m_bmiCapture.bmiHeader.biCompression;
        type = codec::kTypeVideo;
        handler = compression == codec::kBiRgb ? codec::kHandlerUncompressed : compression;
    }
    m_decompressVars.compressor = codec::OpenCodec(type, handler, codec::Mode::Decompress);
    codec::Codec* decoder = m_decompressVars.compressor;
    if (!decoder) {
        Message(QStringLiteral("Fail to get decompressor"));
        return;
    }
    m_bmiCompressed = codec::BitmapInfo{};
    if (!m_pCompressedFormat.empty())
        std::memcpy(&m_bmiCompressed, m_pCompressedFormat.data(), sizeof m_bmiCompressed);
    const int size = decoder->DecompressGetFormat(&m_bmiCompressed.bmiHeader, nullptr);
    if (size >= int(sizeof(codec::BitmapInfoHeader))) {
        m_pDecodedFormat.assign(std::max<size_t>(size_t(size), sizeof(codec::BitmapInfo)), 0);
        if (decoder->DecompressGetFormat(&m_bmiCompressed.bmiHeader, m_pDecodedFormat.data()) != codec::kOk)
            m_pDecodedFormat.clear();
    }
    if (!m_pDecodedFormat.empty()) {
        // An image size of 0 (allowed for uncompressed pictures) is computed from the format.
        m_nImageSize = int(codec::ImageSizeOf(HeaderOf(m_pDecodedFormat)));
        m_pDecoded.assign(size_t(m_nImageSize), 0);
        const codec::BitmapInfoHeader out = HeaderOf(m_pDecodedFormat);
        m_bDecompressing =
            m_nImageSize > 0 && decoder->DecompressBegin(&m_bmiCompressed.bmiHeader, &out) == codec::kOk;
    }
    if (!m_bDecompressing)
        Message(QStringLiteral("DecompressorBegin Error./n/rThe input or output format is not supported"));
}

void CVideoPlayBackDlg::ConnectCapture() {
    // Each request goes to the window (a handle that is no capture window fails every
    // one); each failure shows its message and the next request follows.
    if (!capture::DriverConnect(m_hCapture, 0))
        Message(QStringLiteral("Driver Connect Failure"));
    if (!capture::SetVideoFormat(m_hCapture, &m_bmiCapture, int(sizeof m_bmiCapture)))
        Message(QStringLiteral("Fail to set the video format"));
    capture::PreviewRate(m_hCapture, kPreviewRateMs);
    capture::Preview(m_hCapture, true);
    if (!capture::SetCallbackOnFrame(m_hCapture, &CVideoPlayBackDlg::OnFrame))
        Message(QStringLiteral("fail to setCallbackOnFrame function"));
}

bool CVideoPlayBackDlg::OnFrame(QWidget*, capture::VideoHeader* header) {
    if (s_pRunning && header)
        s_pRunning->ProcessFrame(*header);
    return true;
}

// Turns one captured frame into the picture on screen. m_nFrameSize starts as the size of a raw
// picture and ends as the length of the data handed to the decoder: the compressor's output
// length, the captured length for frames that arrive compressed, or the raw size unchanged.
void CVideoPlayBackDlg::ProcessFrame(const capture::VideoHeader& header) {
    const codec::BitmapInfoHeader& in = m_bmiCapture.bmiHeader;
    m_nFrameSize = int(codec::ImageSizeOf(in));
    if (!header.data || header.bytesUsed == 0 || !m_bDecompressing)
        return;
    // A frame shorter than a whole uncompressed picture is skipped, not read past its end.
    const bool uncompressed = in.biCompression == codec::kBiRgb;
    if (uncompressed && header.bytesUsed < uint32_t(m_nFrameSize))
        return;
    const void* data = header.data;
    if (m_compressVars.compressor) {
        if (!m_bCompressing)
            return;
        bool key = false;
        // Goes in as the raw picture size and is read back as the compressed length.
        int32_t size = m_nFrameSize;
        data = codec::SeqCompressFrame(&m_compressVars, 0, header.data, &key, &size);
        if (!data)
            return;
        m_nFrameSize = size;
    } else if (!uncompressed) {
        m_nFrameSize = int(header.bytesUsed);
    }
    // The decoder reads as many bytes as this frame has.
    codec::BitmapInfoHeader compressed = m_bmiCompressed.bmiHeader;
    compressed.biSizeImage = uint32_t(m_nFrameSize);
    const codec::BitmapInfoHeader out = HeaderOf(m_pDecodedFormat);
    if (m_decompressVars.compressor->Decompress(&compressed, data, &out, m_pDecoded.data()) != codec::kOk)
        return;
    // Paints immediately instead of queueing an update, so each decoded frame is shown before the
    // next can overwrite the buffer.
    repaint(PictureRect());
}

void CVideoPlayBackDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect picture = PictureRect();
    // The window is marked opaque, so Qt does not erase it first; this fill supplies the
    // background, also when there is no picture.
    painter.fillRect(rect(), Qt::black);
    if (!m_hDrawDib || !m_bDecompressing)
        return;
    const codec::BitmapInfoHeader format = HeaderOf(m_pDecodedFormat);
    painter.setClipRect(picture);
    if (m_hDrawDib->Draw(painter, picture.x(), picture.y(), -1, -1, &format, m_pDecoded.data(), 0, 0,
                         kPictureWidth, kPictureHeight))
        return;
    // Reported once per call, and not from inside the paint.
    if (!m_bDrawErrorShown) {
        // Set before the timer fires, so that further failing paints do not queue more messages.
        m_bDrawErrorShown = true;
        QTimer::singleShot(0, this, [this] { Message(QStringLiteral("DrawDibDraw function error")); });
    }
}

// Builds a 14-byte file header, the 40-byte picture header and the pixels. The pixels therefore
// start at 54, and 230400 bytes of them make a file of 230454. The caller must supply at least 40
// format bytes and size pixel bytes.
QByteArray CVideoPlayBackDlg::BitmapFileBytes(const void* format40, const uint8_t* pixels, int size) {
    QByteArray bytes(14, '\0');
    // Stored low byte first, this gives the letters "BM" that open a bitmap file.
    PutU16(bytes, 0, 0x4D42);
    PutU32(bytes, 2, uint32_t(size) + 54);
    PutU16(bytes, 6, 0);
    PutU16(bytes, 8, 0);
    PutU32(bytes, 10, 54);
    bytes.append(static_cast<const char*>(format40), 40);
    bytes.append(reinterpret_cast<const char*>(pixels), size);
    return bytes;
}

void CVideoPlayBackDlg::OnSavePicture() {
    // Nothing is decoded without a working decompressor: there is no picture to save.
    if (!m_bDecompressing || m_pDecoded.empty() || m_pDecodedFormat.size() < 40)
        return;
    // Frames can go on arriving while the file dialog is open and overwrite m_pDecoded; the copy
    // keeps the picture of the moment the user chose to save.
    const std::vector<uint8_t> snapshot = m_pDecoded;
    const QString path = ui::GetSaveFileName(this, QString(), PictureFileName(QTime::currentTime()),
                                             QStringLiteral("位图文件(*.BMP);;所有文件(*.*)"));
    if (path.isEmpty())
        return;
    const QByteArray bytes = BitmapFileBytes(m_pDecodedFormat.data(), snapshot.data(), m_nImageSize);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        Message(QStringLiteral("Fail to save the picture: ") + path);
}

// Undoes the set-up. Decompression is ended before its codec is closed, and the flag is cleared
// before the buffers it vouches for.
void CVideoPlayBackDlg::OnDestroy() {
    // Frames that still arrive while the clean-up shows a message are ignored.
    if (s_pRunning == this)
        s_pRunning = nullptr;
    m_hDrawDib.reset();
    EndCompressor();
    if (m_bDecompressing && m_decompressVars.compressor)
        m_decompressVars.compressor->DecompressEnd();
    m_bDecompressing = false;
    EndDecompressor();
    DisconnectCapture();
}

void CVideoPlayBackDlg::EndCompressor() {
    if (!m_compressVars.compressor)
        return;
    m_pCompressedFormat.clear();
    // The sequence ends here; the compressor itself is the host's and stays open.
    if (m_bCompressing)
        codec::SeqCompressFrameEnd(&m_compressVars);
    m_bCompressing = false;
}

// Closes the codec opened in InitDecompressor. Clearing the pointer makes a second call do
// nothing.
void CVideoPlayBackDlg::EndDecompressor() {
    if (!m_decompressVars.compressor)
        return;
    m_pDecodedFormat.clear();
    m_pDecoded.clear();
    m_nImageSize = 0;
    const int r = codec::CloseCodec(m_decompressVars.compressor);
    m_decompressVars.compressor = nullptr;
    if (r != codec::kOk)
        Message(QStringLiteral("fail to close decompressor"));
}

void CVideoPlayBackDlg::DisconnectCapture() {
    if (!capture::IsCaptureWindow(m_hCapture))
        return;
    capture::SetCallbackOnFrame(m_hCapture, nullptr);
    capture::DriverDisconnect(m_hCapture);
}
