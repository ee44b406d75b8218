#pragma once

// The scope of one batch run of the document list. While it lasts the bar's
// buttons are disabled and the list takes no input (a second click or the
// Stamp menu cannot start a run inside a run), and the Counter column is left
// alone. On every exit, normal or by exception, it puts the window back: the
// Counter column is recomputed again, a row left "being processed" shows
// "stamped" when its document holds stamps and "not processed" otherwise,
// and the buttons follow the rows again. The run's progress window belongs
// to its WaitScope, which closes it on every exit as well.

class wTheDocList;

class RunGuard {
public:
    explicit RunGuard(wTheDocList& list);
    ~RunGuard();
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

private:
    wTheDocList& list_;
};
