// Runs vorenta-cli as a user would and checks its files, streams and exit codes.
#include <gtest/gtest.h>

#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "timefreq/analysis_parameters.h"

namespace {

// One run of the program: its exit code, everything it wrote to standard output, and the text it
// wrote to standard error. The exit code stays -1 unless the child exited normally.
struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Reads the file as bytes; a path that cannot be opened yields an empty string, which the tests
// then see as missing output.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// All files of these tests go to GoogleTest's temporary directory under one prefix; names are
// fixed, so each test picks names of its own.
std::string TempPath(const std::string& name) { return ::testing::TempDir() + "vorenta_cli_" + name; }

// Runs the program through the shell with the arguments pasted in unchanged, so callers quote
// paths and multi-word values themselves. Standard output comes from the pipe; standard error goes
// to a file that is read once the child has ended.
Outcome RunCli(const std::string& arguments) {
  // CTest runs the cases of this file in parallel processes: each call gets
  // its own file for standard error.
  static int calls = 0;
  // Example: the third call of process 4711 writes stderr_4711_3.txt.
  const std::string errPath = TempPath("stderr_" + std::to_string(getpid()) + "_" + std::to_string(++calls) + ".txt");
  // Only the program path and the error file are single-quoted here; the arguments' own quotes
  // reach the shell as written.
  const std::string command = std::string("'") + VORENTA_CLI_PATH + "' " + arguments + " 2>'" + errPath + "'";
  Outcome outcome;
  FILE* pipe = popen(command.c_str(), "r");
  // If the shell cannot be started, the outcome keeps exit code -1 and empty text.
  if (pipe == nullptr) return outcome;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.out.append(buffer, got);
  // pclose waits for the child and returns its wait status; a child killed by a signal counts as
  // -1, like a failed start.
  const int status = pclose(pipe);
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The error file is read only after pclose, when the child has finished writing it, and is then
  // removed.
  outcome.err = ReadWholeFile(errPath);
  std::remove(errPath.c_str());
  return outcome;
}

// One row per line, including an empty row for a blank line; each row holds the line's
// whitespace-separated numbers up to its first non-number. A trailing CR is whitespace and is
// skipped.
std::vector<std::vector<double>> ParseRows(const std::string& text) {
  std::vector<std::vector<double>> rows;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::vector<double> row;
    double value = 0;
    while (fields >> value) row.push_back(value);
    rows.push_back(row);
  }
  return rows;
}

// --component 2,0.125,0.5 is amplitude 2, frequency 0.125 and phase 0.5, as the expected values
// show. Each line must end in CR before the LF that getline removes, and both columns use
// six-digit exponent notation.
TEST(CliGenerateTest, WritesTheSavedSelectionFormat) {
  const std::string path = TempPath("tone.txt");
  const Outcome outcome = RunCli("generate '" + path + "' --samples 64 --component 2,0.125,0.5");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  const std::string text = ReadWholeFile(path);
  std::istringstream lines(text);
  std::string line;
  int n = 0;
  while (std::getline(lines, line)) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r') << "line " << n;
    const std::size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos);
    // "%.6e": d.dddddde+XX
    EXPECT_EQ(line.find('e'), tab - 4) << line;
    const double re = std::stod(line.substr(0, tab));
    const double im = std::stod(line.substr(tab + 1));
    // Example: n = 4 gives angle π + 0.5, so re is about -1.755 and im about -0.959.
    const double angle = 2 * std::numbers::pi * 0.125 * n + 0.5;
    EXPECT_NEAR(re, 2 * std::cos(angle), 1e-6);
    EXPECT_NEAR(im, 2 * std::sin(angle), 1e-6);
    ++n;
  }
  EXPECT_EQ(n, 64);
}

// --real writes one number per line: no tab anywhere, and one parsed row per sample.
TEST(CliGenerateTest, RealSignalsHaveOneColumn) {
  const std::string path = TempPath("real.txt");
  ASSERT_EQ(RunCli("generate '" + path + "' --samples 10 --real").exitCode, 0);
  const std::string text = ReadWholeFile(path);
  EXPECT_EQ(text.find('\t'), std::string::npos);
  EXPECT_EQ(ParseRows(text).size(), 10u);
}

// Tones of amplitude 1 at 0.1 and 0.5 at -0.2. The periodogram lists 10000 frequencies ascending
// from -0.5 to 0.4999. Its second column is in dB and must lie between -100 and 0, and standard
// error must report the dB range.
TEST(CliSpectrumTest, PeriodogramOfAGeneratedToneAscendsFromMinusHalfAndPeaksAtItsFrequency) {
  const std::string path = TempPath("two_tones.txt");
  ASSERT_EQ(RunCli("generate '" + path + "' --samples 500 --component 1,0.1 --component 0.5,-0.2").exitCode, 0);
  const Outcome outcome = RunCli("spectrum '" + path + "' --method periodogram --columns 1,2");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  const auto rows = ParseRows(outcome.out);
  ASSERT_EQ(rows.size(), 10000u);
  EXPECT_DOUBLE_EQ(rows.front()[0], -0.5);
  EXPECT_DOUBLE_EQ(rows.back()[0], 0.4999);
  std::size_t peak = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 2u);
    if (i > 0) {
      ASSERT_GT(rows[i][0], rows[i - 1][0]);
    }
    ASSERT_LE(rows[i][1], 0.0);
    ASSERT_GE(rows[i][1], -100.0);
    if (rows[i][1] > rows[peak][1]) peak = i;
  }
  // The stronger tone must hold the peak, and the 1e-12 tolerance needs 0.1 itself to be on the
  // frequency grid.
  EXPECT_NEAR(rows[peak][0], 0.1, 1e-12);
  EXPECT_NE(outcome.err.find("dB range"), std::string::npos);
}

// An order of 500 on 200 samples is reported as used at 199. The model file's first column numbers
// its 301 rows from 0 to 300.
TEST(CliSpectrumTest, BurgWritesItsForecastAndReportsTheOrderUsed) {
  const std::string path = TempPath("burg.txt");
  ASSERT_EQ(RunCli("generate '" + path + "' --samples 200 --noise 0.01 --seed 3").exitCode, 0);
  const std::string model = TempPath("burg_model.txt");
  const Outcome outcome =
      RunCli("spectrum '" + path + "' --method 'AR Burg' --order 500 --columns 1,2 --model '" + model + "'");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_NE(outcome.err.find("parameter used\t199"), std::string::npos) << outcome.err;
  const auto rows = ParseRows(ReadWholeFile(model));
  ASSERT_EQ(rows.size(), 301u);
  EXPECT_EQ(rows.front()[0], 0.0);
  EXPECT_EQ(rows.back()[0], 300.0);
}

// All 15000 samples are analysed, but the model file stops at the first 10000 and standard error
// says so. With --end 499 (samples 0..499, so 500 of them) that line is absent.
TEST(CliSpectrumTest, LongSelectionIsAnalysedWholeAndTheModelFileSaysHowFarItReaches) {
  const std::string path = TempPath("long_tone.txt");
  ASSERT_EQ(RunCli("generate '" + path + "' --samples 15000 --component 1,0.1 --noise 0.01 --seed 4").exitCode, 0);
  const std::string model = TempPath("long_model.txt");
  const Outcome outcome =
      RunCli("spectrum '" + path + "' --method 'AR Covarience' --order 2 --columns 1,2 --model '" + model + "'");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  // The newline after the count keeps 15000 from also matching a longer number such as 150000.
  EXPECT_NE(outcome.err.find("samples analysed\t15000\n"), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find("model kept for the first samples\t10000\n"), std::string::npos) << outcome.err;
  const auto rows = ParseRows(ReadWholeFile(model));
  ASSERT_EQ(rows.size(), 10000u);
  EXPECT_EQ(rows.back()[0], 9999.0);

  const Outcome shorter = RunCli("spectrum '" + path + "' --method 'AR Covarience' --order 2 --columns 1,2 --end 499");
  ASSERT_EQ(shorter.exitCode, 0) << shorter.err;
  EXPECT_NE(shorter.err.find("samples analysed\t500\n"), std::string::npos) << shorter.err;
  EXPECT_EQ(shorter.err.find("model kept"), std::string::npos) << shorter.err;
}

// A missing file and an all-zero signal (--component 0 gives amplitude 0) both fail at run time
// with exit code 1 and the program's own message, unlike argument errors, which exit 2.
TEST(CliSpectrumTest, RefusalsPrintTheProgramsMessageAndExitOne) {
  const Outcome missing = RunCli("spectrum '" + TempPath("does_not_exist.txt") + "' --method EV");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("Нельзя открыть файл"), std::string::npos) << missing.err;

  const std::string zeros = TempPath("zeros.txt");
  ASSERT_EQ(RunCli("generate '" + zeros + "' --samples 32 --component 0").exitCode, 0);
  const Outcome allZero = RunCli("spectrum '" + zeros + "' --method Periodogram --columns 1,2");
  EXPECT_EQ(allZero.exitCode, 1);
  EXPECT_NE(allZero.err.find("Periodogram method problem solving"), std::string::npos) << allZero.err;
}

// --fft 20 is below the 32-sample window and is raised to it, as standard error reports. The
// matrix has one row per bin (32) and one column per sample (300). The image is a binary PGM of
// the requested 30 by 32 pixels.
TEST(CliTfTest, FourierWritesMatricesAndAnImageWhoseDarkestRowIsTheTone) {
  const std::string path = TempPath("tf_tone.txt");
  ASSERT_EQ(RunCli("generate '" + path + "' --samples 300 --component 1,0.25").exitCode, 0);
  const std::string power = TempPath("tf_power.txt");
  const std::string frequencies = TempPath("tf_frequencies.txt");
  const std::string image = TempPath("tf_image.pgm");
  const Outcome outcome = RunCli("tf '" + path + "' --columns 1,2 --method fourier --window 32 --fft 20 --matrix '" +
                                 power + "' --frequencies '" + frequencies + "' --image '" + image +
                                 "' --width 30 --height 32");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_NE(outcome.err.find("fft size\t32"), std::string::npos) << outcome.err;  // raised to the window
  EXPECT_NE(outcome.err.find("100.0%"), std::string::npos);
  const auto powerRows = ParseRows(ReadWholeFile(power));
  const auto frequencyRows = ParseRows(ReadWholeFile(frequencies));
  ASSERT_EQ(powerRows.size(), 32u);
  ASSERT_EQ(powerRows[0].size(), 300u);
  // Row 24 is bin 8 of 32: frequency 0.25, the tone, normalised to 1.
  EXPECT_DOUBLE_EQ(frequencyRows[24][150], 0.25);
  EXPECT_DOUBLE_EQ(powerRows[24][150], 1.0);
  EXPECT_DOUBLE_EQ(frequencyRows[0][0], -0.5);
  const std::string pgm = ReadWholeFile(image);
  // rfind at position 0 checks the file starts with the header (P5, width 30, height 32, maximum
  // 255); exactly one byte per pixel must follow it.
  ASSERT_EQ(pgm.rfind("P5\n30 32\n255\n", 0), 0u);
  ASSERT_EQ(pgm.size(), std::string("P5\n30 32\n255\n").size() + 30 * 32);
}

// A 10001-sample window is over the 10000-sample limit and is refused at run time with exit code
// 1, even though the file holds only 50 samples.
TEST(CliTfTest, AWindowBeyondTheFitBuffersIsRefusedWithAMessage) {
  const std::string path = TempPath("tf_short.txt");
  ASSERT_EQ(RunCli("generate '" + path + "' --samples 50").exitCode, 0);
  const Outcome outcome = RunCli("tf '" + path + "' --method Symplex --window 10001");
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_NE(outcome.err.find("may not exceed 10000 samples"), std::string::npos) << outcome.err;
}

// A one-sample window is refused as an argument error, exit 2, with the shared message constant.
// The absence of any matrix line shows nothing was computed.
TEST(CliTfTest, AOneSampleWindowIsRefusedBeforeTheRun) {
  const std::string path = TempPath("tf_one_sample.txt");
  ASSERT_EQ(RunCli("generate '" + path + "' --samples 50").exitCode, 0);
  const Outcome outcome = RunCli("tf '" + path + "' --method Fourier --window 1");
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_NE(outcome.err.find(vorenta::kMovingWindowTooSmallMessage), std::string::npos) << outcome.err;
  EXPECT_EQ(outcome.err.find("matrix\t"), std::string::npos) << outcome.err;
}

// An order of 100000 is cut down to what a 32-sample window allows, 21 for Symplex and 10 for WVS,
// and standard error reports the value used. --end 1 keeps the run short.
TEST(CliTfTest, SinusoidFitExponentsAreLimitedToWhatTheWindowDetermines) {
  const std::string path = TempPath("tf_exponents.txt");
  ASSERT_EQ(RunCli("generate '" + path + "' --samples 40").exitCode, 0);
  // 100000 exponents on a window of 32 would run for minutes per window.
  for (const auto& [method, used] : {std::pair{"Symplex", "21"}, std::pair{"WVS", "10"}}) {
    const Outcome outcome =
        RunCli("tf '" + path + "' --method " + method + " --window 32 --order 100000 --seed 1 --end 1");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_NE(outcome.err.find(std::string("upper field used\t") + used), std::string::npos) << outcome.err;
  }
}

// --start 10 --end 49 gives 40 window centres, 10 to 49, after two frequency columns. --fs 1000
// scales the second column, so -0.5 becomes -500 and 0.25 becomes 250.
TEST(CliTfTest, CsvHoldsTheWholeResultWithFrequenciesTimesFsAndCentreSamples) {
  const std::string path = TempPath("tf_csv_tone.txt");
  ASSERT_EQ(RunCli("generate '" + path + "' --samples 60 --component 1,0.25").exitCode, 0);
  const std::string csv = TempPath("tf_result.csv");
  const Outcome outcome = RunCli("tf '" + path + "' --columns 1,2 --method Fourier --window 16 --fft 16 --start 10 --end 49 --fs 1000 --csv '" + csv + "'");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  std::istringstream lines(ReadWholeFile(csv));
  std::vector<std::vector<std::string>> table;
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    table.push_back(cells);
  }
  ASSERT_EQ(table.size(), 17u);  // the header and 16 rows
  ASSERT_EQ(table[0].size(), 42u);  // two frequency columns and 40 windows
  EXPECT_EQ(table[0][0], "frequency");
  EXPECT_EQ(table[0][1], "frequency*Fs");
  EXPECT_EQ(table[0][2], "10");
  EXPECT_EQ(table[0][41], "49");
  EXPECT_EQ(table[1][0], "-0.5");
  EXPECT_EQ(table[1][1], "-500");
  // Row 12 is bin 4 of 16: 0.25, the tone, 1 in every full window.
  EXPECT_EQ(table[13][0], "0.25");
  EXPECT_EQ(table[13][1], "250");
  EXPECT_EQ(table[13][20], "1");
  std::remove(csv.c_str());
  // A CSV path inside a folder that does not exist is refused at run time with exit code 1.
  const Outcome missing = RunCli("tf '" + path + "' --method Fourier --window 16 --csv '" + TempPath("no/such/folder.csv") + "'");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("can't be created"), std::string::npos) << missing.err;
}

// Writes bytes as given, without newline translation. The temporary stream closes at the end of
// the statement, before the next run reads the file.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A one-column file: asking for column 3, for columns 2 and 1 (2 is absent) or for column 0 is an
// argument error with exit 2 and a --columns: message. A missing column is named in the message.
TEST(CliImportTest, AColumnTheFileLacksExitsTwoNamingIt) {
  const std::string one = TempPath("one_column.txt");
  WriteText(one, "1\n2\n3\n4\n");
  for (const char* columns : {"3", "2,1", "0"}) {
    const Outcome outcome = RunCli("spectrum '" + one + "' --method Periodogram --columns " + columns);
    EXPECT_EQ(outcome.exitCode, 2) << columns;
    EXPECT_NE(outcome.err.find("--columns: "), std::string::npos) << outcome.err;
  }
  const Outcome outcome = RunCli("spectrum '" + one + "' --method Periodogram --columns 3");
  EXPECT_NE(outcome.err.find("no column 3"), std::string::npos) << outcome.err;
}

// By default a comma is read as a decimal point, so "1,2" is the single value 1.2. --separator
// comma makes it split columns, and --columns 2,1 puts column 2 in the real part. An unknown
// separator name is an argument error.
TEST(CliImportTest, TheSeparatorSaysWhatACommaIs) {
  const std::string path = TempPath("commas.txt");
  WriteText(path, "1,2\n-3,4\n5,6\n");
  const std::string model = TempPath("commas_model.txt");
  // An AR model leaves the samples it read in front of its forecast.
  const auto firstSamples = [&](const std::string& options) {
    // --order 1 with --keep-dc: the first three rows of the model file must then be the samples
    // exactly as read (index, real part, imaginary part).
    const Outcome outcome = RunCli("spectrum '" + path + "' --method 'AR Burg' --order 1 --keep-dc " + options +
                                   " --model '" + model + "'");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    auto rows = ParseRows(ReadWholeFile(model));
    // Only the three samples read are compared; the forecast rows after them are cut off.
    rows.resize(3);
    return rows;
  };
  using Rows = std::vector<std::vector<double>>;
  EXPECT_EQ(firstSamples(""), (Rows{{0, 1.2, 0}, {1, -3.4, 0}, {2, 5.6, 0}}));
  EXPECT_EQ(firstSamples("--separator comma --columns 2,1"), (Rows{{0, 2, 1}, {1, 4, -3}, {2, 6, 5}}));
  EXPECT_EQ(RunCli("spectrum '" + path + "' --method EV --separator pipe").exitCode, 2);
}

// The bad value x is on the sixth line when the header and blank lines are counted from 1. The
// message must give that number, not the bad row's place among the data rows.
TEST(CliImportTest, MessagesNameTheLineAsAnEditorNumbersIt) {
  const std::string path = TempPath("bad_line.txt");
  WriteText(path, "time;value\n\n0;1\n1;2\n\n2;x\n");
  const Outcome outcome = RunCli("spectrum '" + path + "' --method Periodogram");
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_NE(outcome.err.find("Строка: 6"), std::string::npos) << outcome.err;
}

// Different case, spacing and spelling all map to one method, and standard error reports its
// canonical name.
TEST(CliMethodNameTest, OtherSpellingsOfAMethodAreTaken) {
  const std::string path = TempPath("names.txt");
  ASSERT_EQ(RunCli("generate '" + path + "' --samples 200 --noise 0.01 --seed 3").exitCode, 0);
  for (const char* name : {"'AR Covariance'", "'ar covar'", "ARCOVARIENCE"}) {
    const Outcome outcome = RunCli("spectrum '" + path + "' --method " + name + " --order 4 --columns 1,2");
    EXPECT_EQ(outcome.exitCode, 0) << name << outcome.err;
    EXPECT_NE(outcome.err.find("method\tAR Covarience"), std::string::npos) << outcome.err;
  }
  for (const char* name : {"PronyModif", "'prony modified'"}) {
    const Outcome outcome = RunCli("tf '" + path + "' --method " + std::string(name) + " --window 20 --columns 1,2");
    EXPECT_EQ(outcome.exitCode, 0) << name << outcome.err;
    EXPECT_NE(outcome.err.find("method\tProny Modified"), std::string::npos) << outcome.err;
  }
}

// In tf, an all-zero signal is refused by MUSIC with exit code 1 and MUSIC's own message.
TEST(CliTfTest, AllZeroInputIsRefusedWithTheMethodsMessage) {
  const std::string zeros = TempPath("tf_zeros.txt");
  ASSERT_EQ(RunCli("generate '" + zeros + "' --samples 64 --component 0").exitCode, 0);
  const Outcome outcome = RunCli("tf '" + zeros + "' --method MUSIC --window 16 --columns 1,2");
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_NE(outcome.err.find("MUSIC method problem solving"), std::string::npos) << outcome.err;
}

// --step 4 keeps every fourth window centre, 0, 4, ..., 100 for 103 samples, which is 26 columns.
// Each kept column must equal column 4c of the unstepped matrix, so stepping only selects windows.
TEST(CliTfTest, AStepKeepsEveryStepthWindowOfTheRunWithoutOne) {
  const std::string path = TempPath("tf_step_tone.txt");
  ASSERT_EQ(RunCli("generate '" + path + "' --samples 103 --component 1,0.1 --noise 0.3 --seed 4").exitCode, 0);
  const std::string every = TempPath("tf_step_1.txt");
  const std::string fourth = TempPath("tf_step_4.txt");
  const std::string csv = TempPath("tf_step_4.csv");
  const std::string common = "tf '" + path + "' --columns 1,2 --method Fourier --window 16 --fft 32 --matrix '";
  ASSERT_EQ(RunCli(common + every + "'").exitCode, 0);
  const Outcome stepped = RunCli(common + fourth + "' --step 4 --csv '" + csv + "'");
  ASSERT_EQ(stepped.exitCode, 0) << stepped.err;
  const auto all = ParseRows(ReadWholeFile(every));
  const auto kept = ParseRows(ReadWholeFile(fourth));
  ASSERT_EQ(kept.size(), all.size());
  ASSERT_EQ(kept[0].size(), 26u);  // windows centred at 0, 4, .., 100
  for (std::size_t r = 0; r < all.size(); ++r)
    for (std::size_t c = 0; c < kept[r].size(); ++c) EXPECT_EQ(kept[r][c], all[r][4 * c]) << r << ' ' << c;
  // Without --fs the CSV header has one frequency column, followed by the kept centres ending at
  // 100.
  const std::string header = ReadWholeFile(csv).substr(0, ReadWholeFile(csv).find('\n'));
  EXPECT_EQ(header.rfind("frequency,0,4,8,", 0), 0u) << header;
  EXPECT_EQ(header.substr(header.size() - 4), ",100") << header;
}

// Reads a PNG back as RGB rows through libpng's simplified interface.
std::vector<unsigned char> ReadPng(const std::string& path, int& width, int& height) {
  // The version must be set before reading. On any failure the vector comes back empty and width
  // and height keep their old values.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  // The buffer size follows the format set just before, three bytes per pixel for RGB.
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  // Row stride 0 means packed rows, and no background or colour map is given.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return pixels;
}

// A tone on a bin of a window as long as the FFT: 0 dB in its row, nothing
// (far below -60 dB) in the others of every full window.
TEST(CliTfTest, APngInDecibelsShowsTheToneAtThePalettesStrongEndAndTheRestAtItsWeakEnd) {
  const std::string path = TempPath("tf_png_tone.txt");
  ASSERT_EQ(RunCli("generate '" + path + "' --samples 96 --component 1,0.25").exitCode, 0);
  const std::string png = TempPath("tf_tone.png");
  const Outcome outcome = RunCli("tf '" + path + "' --columns 1,2 --method Fourier --window 32 --fft 32 --image '" +
                                 png + "' --width 96 --height 32 --db 60 --palette viridis");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  int width = 0, height = 0;
  const std::vector<unsigned char> pixels = ReadPng(png, width, height);
  ASSERT_EQ(width, 96);
  ASSERT_EQ(height, 32);
  // Pixel (row, x) as an RGB triple; rows are stored top first, three bytes per pixel.
  auto at = [&](int row, int x) {
    const unsigned char* p = &pixels[3 * (static_cast<std::size_t>(row) * width + x)];
    return std::vector<int>{p[0], p[1], p[2]};
  };
  // Row 24 (bin 8 of 32, frequency 0.25) is pixel row 31 - 24.
  for (int x = 16; x < 80; x += 7) {
    EXPECT_EQ(at(7, x), (std::vector<int>{253, 231, 37})) << x;
    EXPECT_EQ(at(20, x), (std::vector<int>{68, 1, 84})) << x;
  }
  // A PGM has no colours, so asking for a palette with a .pgm image is an argument error, exit 2.
  const Outcome pgmWithColours = RunCli("tf '" + path + "' --method Fourier --window 32 --image '" +
                                        TempPath("tf_tone.pgm") + "' --palette Magma");
  EXPECT_EQ(pgmWithColours.exitCode, 2);
}

// A chirp from 0.1 to 0.3 over 600 samples: its frequency at sample k is
// 0.1 + 0.2 k / 600.
TEST(CliRidgeTest, TracksAChirpWindowByWindowAndFitsAlongIt) {
  // With --step 3 the ridge has 200 centres, 0, 3, ..., 597. Each output line holds centre,
  // frequency and a third value, which must stay above -3 wherever the 32-sample window fits
  // (centres 16 to 584).
  const std::string path = TempPath("ridge_chirp.txt");
  ASSERT_EQ(RunCli("generate '" + path + "' --samples 600 --chirp --component 1,0.1,0.3").exitCode, 0);
  const std::string model = TempPath("ridge_model.txt");
  const Outcome outcome = RunCli("ridge '" + path + "' --columns 1,2 --method Fourier --window 32 --fft 128 --step 3 "
                                 "--harmonics 1 --model '" + model + "'");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  const auto lines = ParseRows(outcome.out);
  ASSERT_EQ(lines.size(), 200u);
  for (std::size_t c = 0; c < lines.size(); ++c) {
    ASSERT_EQ(lines[c].size(), 3u);
    EXPECT_EQ(lines[c][0], 3.0 * c);
    if (lines[c][0] >= 16 && lines[c][0] <= 584) {
      // The tolerance 2/128 is two bins of the 128-point FFT. Example: centre 300 expects 0.1 +
      // 0.2 · 300 / 600 = 0.2.
      EXPECT_NEAR(lines[c][1], 0.1 + 0.2 * lines[c][0] / 600, 2.0 / 128) << c;
      EXPECT_GT(lines[c][2], -3.0) << c;
    }
  }
  EXPECT_NE(outcome.err.find("relative error\t"), std::string::npos) << outcome.err;
  // 15 is the length of "relative error" plus the tab, so stod starts at the number.
  const double relativeError = std::stod(outcome.err.substr(outcome.err.find("relative error\t") + 15));
  EXPECT_LT(relativeError, 0.5);  // the track is quantised to bins of 1/128
  EXPECT_EQ(ParseRows(ReadWholeFile(model)).size(), 598u);  // samples 0 .. 597, the last centre
}

// ridge accepts tf's --matrix. The file is removed first, so an old one cannot pass. It holds 64
// rows, one per FFT bin.
TEST(CliRidgeTest, WritesTheFilesOfTheTfOptionsItTakes) {
  const std::string path = TempPath("ridge_outputs.txt");
  ASSERT_EQ(RunCli("generate '" + path + "' --samples 200 --chirp --component 1,0.1,0.3").exitCode, 0);
  const std::string matrix = TempPath("ridge_matrix.txt");
  std::remove(matrix.c_str());
  const Outcome outcome =
      RunCli("ridge '" + path + "' --columns 1,2 --method Fourier --window 16 --fft 64 --matrix '" + matrix + "'");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  // One line per row of the distribution, as "tf" writes it.
  EXPECT_EQ(ParseRows(ReadWholeFile(matrix)).size(), 64u);
}

// Each list is wrong as arguments: no command, an unknown command or method, a missing path,
// method or window, a bad or out-of-range number, an unaccepted palette, --db 0, or a ridge option
// outside its range or not taken. Each must exit 2 with the usage line.
TEST(CliUsageTest, WrongArgumentsExitTwoWithAUsageLine) {
  for (const char* arguments : {"", "frobnicate", "spectrum", "spectrum x.txt", "spectrum x.txt --method Nope",
                                "spectrum x.txt --method EV --order two", "generate", "generate out.txt --samples",
                                "tf x.txt --method Fourier", "tf x.txt --window 10", "tf x.txt --method Nope --window 5",
                                "tf x.txt --method MUSIC --window 0", "spectrum x.txt --method Music --order -3",
                                "spectrum x.txt --method 'AR Burg' --order 0", "spectrum x.txt --method EV --subspace 0",
                                "tf x.txt --method Fourier --window 8 --palette Jet",
                                "tf x.txt --method Fourier --window 8 --db 0",
                                "ridge x.txt --method Fourier --window 8 --band 8",
                                "ridge x.txt --method Fourier --window 8 --penalty -1",
                                "ridge x.txt --method Fourier --window 8 --model m.txt"}) {
    const Outcome outcome = RunCli(arguments);
    EXPECT_EQ(outcome.exitCode, 2) << arguments;
    EXPECT_NE(outcome.err.find("usage: vorenta-cli"), std::string::npos) << arguments;
  }
}

// --help exits 0 and writes to standard output. It must name the units (cycles per sample, dB,
// radians), damping, two options and the CR LF line ending.
TEST(CliUsageTest, HelpDocumentsTheOutputs) {
  const Outcome outcome = RunCli("--help");
  EXPECT_EQ(outcome.exitCode, 0);
  for (const char* word : {"cycles per sample", "dB", "radians", "damping", "--components", "--model", "CR LF"}) {
    EXPECT_NE(outcome.out.find(word), std::string::npos) << word;
  }
}

}  // namespace
