#pragma once
// The playback window of the video library: connects the host's capture window to
// capture driver 0, previews it, passes every frame through the host's compressor and
// straight back through the matching decompressor, draws the decoded picture's
// top-left 320 x 240 pixels and saves the current picture as a bitmap file.
//
// Calling order: set the host values, then DoModal (initialisation, the modal loop,
// the clean-up). One dialog runs at a time: the frame callback finds it through
// Running(). Without a compressor in the host values frames pass through uncompressed.
#include <QDialog>
#include <QTime>
#include <memory>
#include <vector>

#include "platform/capture/VideoHeader.h"
#include "platform/codec/BitmapInfo.h"
#include "platform/codec/CompressorVars.h"
#include "platform/codec/DibDraw.h"

class QAction;
class QMenuBar;

class CVideoPlayBackDlg : public QDialog {
    Q_OBJECT
public:
    CVideoPlayBackDlg();
    ~CVideoPlayBackDlg() override;

    // Host values, set before DoModal.
    QWidget* m_hCapture = nullptr;
    codec::BitmapInfo m_bmiCapture{};
    codec::CompressorVars m_compressVars{};

    // Runs the window modally and cleans up after it; returns the modal result.
    int DoModal();

    bool OnInitDialog();
    void OnSavePicture();
    void OnDestroy();
    // The work of one frame: compress, decompress, draw.
    void ProcessFrame(const capture::VideoHeader& header);

    // The frame callback registered on the capture window.
    static bool OnFrame(QWidget* window, capture::VideoHeader* header);
    static CVideoPlayBackDlg* Running();
    // "%H_%M_%S.bmp" of the time.
    static QString PictureFileName(const QTime& time);
    // The bitmap file of a picture: the 14-byte file header, the first 40 bytes of the
    // format and the pixels.
    static QByteArray BitmapFileBytes(const void* format40, const uint8_t* pixels, int size);

    // Where the picture is drawn: below the menu bar, 320 x 240.
    QRect PictureRect() const;
    QAction* SaveAction() const { return m_pSaveAction; }
    const std::vector<uint8_t>& Decoded() const { return m_pDecoded; }
    const std::vector<uint8_t>& DecodedFormat() const { return m_pDecodedFormat; }
    int ImageSize() const { return m_nImageSize; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void InitCompressor();
    void InitDecompressor();
    void ConnectCapture();
    void EndCompressor();
    void EndDecompressor();
    void DisconnectCapture();
    void Message(const QString& text, const QString& caption = QString());

    int m_nImageSize = 0;
    std::vector<uint8_t> m_pDecoded;
    int m_nFrameSize = 0;
    std::vector<uint8_t> m_pCompressedFormat;
    codec::BitmapInfo m_bmiCompressed{};
    std::vector<uint8_t> m_pDecodedFormat;
    codec::CompressorVars m_decompressVars{};
    std::unique_ptr<codec::DibDraw> m_hDrawDib;

    bool m_bCompressing = false;   // the compression sequence runs
    bool m_bDecompressing = false; // the decompression has begun
    bool m_bDrawErrorShown = false;
    QMenuBar* m_pMenuBar = nullptr;
    QAction* m_pSaveAction = nullptr;
};
