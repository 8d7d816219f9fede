// What the alignment view does for every step of a drag, for one pupil of
// each pattern: the layout run onto the recording surface with the boxes of
// its texts, and the recorded texts drawn again through the printer's painter
// surface onto a window-sized image at 100% and 200%, with a box around each.
// A drag stays smooth when the two together take at most 50 ms.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>

#include "AlignmentPage.h"
#include "CIniFile.h"
#include "FormImage.h"
#include "PainterSurface.h"

namespace {

QString fixture(const char* name) {
    return QStringLiteral(MIZOREA_FIXTURES) + u'/' + QString::fromUtf8(name);
}

[[noreturn]] void abortWith(const char* what) {
    std::fprintf(stderr, "bench_alignment: %s\n", what);
    std::abort();
}

// 青木 悠真 of the shared class, whose findings run to three lines a year.
struct Pupil {
    報告なし quiet;
    PupilDataFile data{fixture("class-35.csv"), quiet};
    PupilRecord record;
    CIniFile ini;
    Pupil() {
        const auto list = data.児童リスト読込み();
        if (!list) abortWith("cannot read the class file of the fixtures");
        int line = -1;
        for (size_t i = 0; i + 1 < list->size(); ++i)
            if ((*list)[i].児童_氏名 == u"青木 悠真") line = static_cast<int>(i);
        if (line < 0 || !data.児童データ検索(*list, line, record))
            abortWith("cannot load the pupil from the class file");
        ini.setFile(fixture("印刷設定.ini"));
        if (!ini.読込み可能()) abortWith("cannot read the print settings of the fixtures");
    }
    位置合わせ頁 page(int pattern) {
        印刷文脈 c{ini, 印刷既定値{}, 6, 0, 0, record};
        return 位置合わせ記録(static_cast<印刷パターン>(pattern), c, A4用紙());
    }
};

Pupil& pupil() {
    static Pupil p;
    return p;
}

// The view's frame: the sheet, the texts through the printer's surface,
// and the boxes.
void paint(QImage& window, const 位置合わせ頁& page, int dpi) {
    QPainter p(&window);
    p.fillRect(window.rect(), Qt::gray);
    const double scale = dpi / 1440.0;
    p.fillRect(QRectF(16, 16, A4用紙().width() * scale, A4用紙().height() * scale), Qt::white);
    p.save();
    p.translate(16, 16);
    p.scale(dpi / double(window.logicalDpiX()), dpi / double(window.logicalDpiY()));
    p.setPen(Qt::black);
    {
        PainterSurface surface(p);
        記録再生(page.文字列, surface);
    }
    p.restore();
    p.setPen(Qt::darkGray);
    for (const auto& box : page.枠一覧)
        p.drawRect(QRectF(16 + box.範囲.x() * scale, 16 + box.範囲.y() * scale,
                          box.範囲.width() * scale, box.範囲.height() * scale));
}

QImage windowImage() {
    QImage image(1000, 800, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(96 / 0.0254));
    image.setDotsPerMeterY(qRound(96 / 0.0254));
    return image;
}

void Record(benchmark::State& state) {
    const int pattern = static_cast<int>(state.range(0));
    size_t texts = 0;
    for (auto _ : state) {
        const 位置合わせ頁 page = pupil().page(pattern);
        texts = page.枠一覧.size();
        benchmark::DoNotOptimize(texts);
    }
    state.counters["texts"] = static_cast<double>(texts);
}
BENCHMARK(Record)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void Paint(benchmark::State& state) {
    const 位置合わせ頁 page = pupil().page(static_cast<int>(state.range(0)));
    QImage window = windowImage();
    for (auto _ : state) paint(window, page, static_cast<int>(state.range(1)));
}
BENCHMARK(Paint)
    ->ArgsProduct({{0, 1, 2}, {96, 192}})
    ->ArgNames({"pattern", "dpi"})
    ->Unit(benchmark::kMillisecond);

// One step of a drag: both.
void DragStep(benchmark::State& state) {
    const int pattern = static_cast<int>(state.range(0));
    QImage window = windowImage();
    for (auto _ : state) paint(window, pupil().page(pattern), static_cast<int>(state.range(1)));
}
BENCHMARK(DragStep)
    ->ArgsProduct({{0, 1, 2}, {96, 192}})
    ->ArgNames({"pattern", "dpi"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
