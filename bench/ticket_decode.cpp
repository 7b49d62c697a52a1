// Reading a ticket's QR code from a 1000 x 1400 photo against reading the same file with
// Qt's image reader alone (target: decoding costs at most 5 times the plain read). Each
// iteration does both in turn on this thread's CPU clock, so the ratio of a pair is taken
// within the same moment on a shared machine.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include "Spread.h"
#include "platform/QrImage.h"

namespace {

// Builds a synthetic ticket photo, saves it as JPEG and PNG, and times two reads of each file: one
// that decodes the code and one that only loads the pixels. main writes the files and publishes
// them through g_files before the benchmarks run. Each iteration appends one ratio to g_ratios,
// which main summarises per format afterwards. This text is both what gets encoded and what every
// decode must return.
const std::string kAddress =
    "https://tickets.invalid/?v=0359q011019202440m010203040506s401019202423q111213141516m4544434241400012345678";

// The code (5 px per module) on a sheet of paper in a 1000 x 1400 photo, a little turned and
// with sensor noise.
QImage TicketPhoto() {
    // Size 0 x 0 gives one matrix cell per module, margin included, so the loop below can scale
    // each cell to a 5 x 5 square.
    const ZXing::BitMatrix bits =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(4).encode(kAddress, 0, 0);
    const int module = 5;
    QImage code(bits.width() * module, bits.height() * module, QImage::Format_RGB32);
    code.fill(Qt::white);
    {
        QPainter p(&code);
        for (int y = 0; y < bits.height(); ++y)
            for (int x = 0; x < bits.width(); ++x)
                if (bits.get(x, y)) p.fillRect(x * module, y * module, module, module, Qt::black);
    }
    QImage photo(1000, 1400, QImage::Format_RGB32);
    photo.fill(QColor(200, 196, 188));
    {
        QPainter p(&photo);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.fillRect(QRect(125, 140, 750, 1120), QColor(245, 243, 238));
        for (int line = 0; line < 14; ++line) p.fillRect(QRect(180, 200 + line * 28, 640, 8), QColor(90, 90, 90));
        // Moving the origin first and drawing from minus half the size turns the code by 4 degrees
        // about its own centre, which lands at (500, 900), below the bars that end at y = 572.
        p.translate(500, 900);
        p.rotate(4);
        p.drawImage(QPointF(-code.width() / 2.0, -code.height() / 2.0), code);
    }
    // The fixed seed repeats the same noise in each run. bounded(41) gives 0 to 40, so d is -20 to
    // 20. One d serves all three channels, changing brightness, and the clamp stops paper at 245 +
    // 20 = 265 from wrapping past 255.
    QRandomGenerator rng(11);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const int d = static_cast<int>(rng.bounded(41)) - 20;
            line[x] = qRgb(std::clamp(qRed(line[x]) + d, 0, 255), std::clamp(qGreen(line[x]) + d, 0, 255),
                           std::clamp(qBlue(line[x]) + d, 0, 255));
        }
    }
    return photo;
}

// The temporary folder is deleted with this object, so it must outlive the benchmark run.
struct Files {
    QTemporaryDir dir;
    std::map<std::string, std::string> paths;  // "jpeg" / "png" -> file
    bool ok = false;
};
Files* g_files = nullptr;
std::map<std::string, std::vector<double>> g_ratios;

void BM_PairedReads(benchmark::State& state, const std::string& kind) {
    const std::string path = g_files && g_files->ok ? g_files->paths[kind] : std::string();
    if (path.empty()) {
        state.SkipWithError("no ticket photo");
        return;
    }
    for (auto _ : state) {
        const double t0 = ThreadCpuMs();
        std::string text;
        const platform::QrReadResult result = platform::ReadQrCodeFile(path, &text);
        const double t1 = ThreadCpuMs();
        QImageReader reader(QString::fromStdString(path));
        QImage image = reader.read();
        benchmark::DoNotOptimize(image.constBits());
        const double t2 = ThreadCpuMs();
        // Checked after t2, so the comparison counts in neither time.
        if (result != platform::QrReadResult::Ok || text != kAddress || image.isNull()) {
            state.SkipWithError("the photo's code was not read");
            return;
        }
        // Decoding in 30 ms against a plain read of 10 ms records 3.0. A pair whose plain read
        // shows no clock advance is dropped, avoiding a division by zero.
        if (t2 > t1) g_ratios[kind].push_back((t1 - t0) / (t2 - t1));
    }
}

BENCHMARK_CAPTURE(BM_PairedReads, jpeg, std::string("jpeg"))->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PairedReads, png, std::string("png"))->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Files files;
    const QImage photo = TicketPhoto();
    files.paths["jpeg"] = files.dir.filePath(QStringLiteral("ticket.jpg")).toStdString();
    files.paths["png"] = files.dir.filePath(QStringLiteral("ticket.png")).toStdString();
    // The folder is tested first, and one failed save leaves ok false, which skips both formats.
    files.ok = files.dir.isValid() && photo.save(QString::fromStdString(files.paths["jpeg"]), "JPEG", 90) &&
               photo.save(QString::fromStdString(files.paths["png"]), "PNG");
    g_files = &files;
    benchmark::RunSpecifiedBenchmarks();
    int rc = 0;
    for (const char* kind : {"jpeg", "png"}) {
        const std::vector<double>& r = g_ratios[kind];
        // No pairs, after a skip or when a filter left this format out, makes the exit code 1; a
        // ratio above the target does not.
        if (r.empty()) {
            rc = 1;
            continue;
        }
        const Spread s = SpreadOf(r);
        std::printf(
            "decode / plain read, 1000x1400 %s (%zu pairs): ratio min %.3f / median %.3f / max %.3f "
            "(target: median <= 5)\n",
            kind, r.size(), s.min, s.median, s.max);
    }
    g_files = nullptr;
    benchmark::Shutdown();
    return rc;
}
