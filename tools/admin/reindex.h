#pragma once
// kalmoro-admin reindex TARGET [--de N] [--ate M] [--lote K] [--estado FILE] [--do-inicio]
//
// Re-indexes the works of a library (all, or the codes N..M) with
// TDicionario::ReindexaObra, K works per transaction (100). Progress goes to
// standard error. After each committed batch the last code done is written
// to a state file (default: TARGET + ".reindex" for a SQLite file, a file in
// the temp folder named after the target for PostgreSQL), so an interrupted
// run (Ctrl-C, a crash) resumes after that code when started again with the
// same range; --do-inicio starts over. A work that fails is rolled back
// alone, logged and listed in the summary; the run goes on.
#include <string>
#include <vector>

namespace kalmoro::admin {

// args: the words after "reindex". Answers the process exit code.
int Reindexa(const std::vector<std::string>& args);

}  // namespace kalmoro::admin
