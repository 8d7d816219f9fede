#pragma once

#include <vector>

#include "Layouts.h"
#include "PrintWay.h"
#include "PupilDataFile.h"

enum class 印刷パターン { 様式1 = 0, 様式2表 = 1, 様式2裏 = 2 };

// The message a user sees for a failed run.
QString 印刷エラー文(const 印刷エラー& e);

// The pattern's layout for the pupil of the context, on the open page: the
// layout of the pupil's own edition. A 平成 pupil prints its texts alone
// whatever the way; a pupil of the current forms prints the way given.
void 様式印刷(印刷パターン pattern, 印刷文脈& c, PrintSurface& surface,
              印刷方式 way = 印刷方式::様式ごと);

// One print job: each chosen pupil of the list loaded and printed on a page of
// its own with the pattern's layout of its edition (a class of both editions
// prints each pupil in its own). A failure aborts the job and is thrown
// on (印刷エラー); so is a pupil of the list that the file no longer holds,
// and a job that ends without a page. A pupil that cannot be loaded is
// reported by the data file routine, is not printed, and the run goes on.
void 印刷実行(PrintSurface& surface, 印刷文脈& c, PupilRecord& record, const PupilDataFile& data,
              const 児童リスト& list, const std::vector<int>& lines, 印刷パターン pattern,
              印刷方式 way = 印刷方式::様式ごと);

// What a run would meet, found before it prints: the pupils are loaded and laid
// out as the run does it, onto a recording. Every item of the layout whose
// settings cannot be used is told at once (one 実行エラー naming them all by
// their captions); other failures are thrown as the run throws them. Returns
// the texts that will not fit (area: the printable area, twips; origin: where
// its corner lies on the sheet, twips, which the current forms are placed by).
std::vector<収まらない文> 印刷前検査(印刷文脈& c, PupilRecord& record, const PupilDataFile& data,
                                     const 児童リスト& list, const std::vector<int>& lines,
                                     印刷パターン pattern, QSizeF area,
                                     印刷方式 way = 印刷方式::様式ごと, QPointF origin = {});

// The texts that will not fit as the teacher reads them: pupil, grade, item by
// its caption and why, one a line (joined by CR), at most 最大 of them.
QString 収まらない一覧(const std::vector<収まらない文>& found, int 最大 = 15);
