#pragma once

#include <vector>

#include "Layouts.h"
#include "PupilDataFile.h"

enum class 印刷パターン { 様式1 = 0, 様式2表 = 1, 様式2裏 = 2 };

// A failure of a run that is not the printer's (nothing to print, a pupil
// gone from the file, a PDF file that cannot be written): its text is the
// whole message, shown without "プリンタに問題があります。" before it.
struct 実行エラー : 印刷エラー {
    using 印刷エラー::印刷エラー;
};

// The message a user sees for a failed run.
QString 印刷エラー文(const 印刷エラー& e);

// The pattern's layout for the pupil of the context, on the open page.
void 様式印刷(印刷パターン pattern, 印刷文脈& c, PrintSurface& surface);

// One print job: each chosen pupil of the list loaded and printed on a page of
// its own with the pattern's layout. A failure aborts the job and is thrown
// on (印刷エラー); so is a pupil of the list that the file no longer holds,
// and a job that ends without a page. A pupil that cannot be loaded is
// reported by the data file routine, is not printed, and the run goes on.
void 印刷実行(PrintSurface& surface, 印刷文脈& c, PupilRecord& record, const PupilDataFile& data,
              const 児童リスト& list, const std::vector<int>& lines, 印刷パターン pattern);
