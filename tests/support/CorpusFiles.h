#pragma once

// The real-world files of the shared corpus, read at test time: the folder
// that MARQUILLO_CORPUS names (the corpus with INDEX.tsv and pdf/, or its pdf/
// folder) and one test parameter per file.

#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

namespace corpus {

// The corpus folder (INDEX.tsv and pdf/); empty when none is set.
QString Root();
// Its pdf/ folder; empty when none is set.
QString Folder();
// The small damaged file `name` of the fixtures folder beside the corpus;
// empty when no corpus is set.
QString Fixture(const QString& name);
// The PDF file names, in name order; one empty name when the corpus is
// missing, so that one test says so.
std::vector<std::string> Files();
// A test name for a file: its name with every other character than a letter
// or digit made '_', "missing" for the empty name.
std::string TestName(const ::testing::TestParamInfo<std::string>& info);

} // namespace corpus
