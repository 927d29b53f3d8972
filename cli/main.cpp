// vorenta-cli: the spectrum methods and the signal generator of Vorenta from
// the command line, for scripts and end-to-end checks. Engine only, no Qt.

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/generate_command.h"
#include "cli/ridge_command.h"
#include "cli/spectrum_command.h"
#include "cli/tf_command.h"
#include "core/error.h"
#include "core/message_sink.h"
#include "core/messages.h"

namespace {

// One line naming the five command forms. It goes to standard error when no argument is given and
// after every usage error, so a script's log shows the mistake next to the valid forms.
constexpr char kUsage[] =
    "usage: vorenta-cli spectrum FILE --method NAME [options] | vorenta-cli tf FILE --method NAME --window W "
    "[options] | vorenta-cli ridge FILE --method NAME --window W [options] | vorenta-cli generate OUTPUT [options] | "
    "vorenta-cli --help";

// A raw string literal, so its quotes and line breaks print exactly as written; main sends it to
// standard output for --help, -h or help. The text restates option rules the command parsers
// enforce on their own, so a change to an option needs a matching edit here. Worked numbers from
// it: the spectrum grid runs from -0.5 to 0.4999 in steps of 0.0001, which is 10,000 lines. A
// magnitude at half the peak prints as 20·log10(0.5) ≈ -6.02 dB. With --step 4, column 3 is the
// window centred 12 samples after the first selected sample.
constexpr char kHelp[] = R"(vorenta-cli - spectrum estimation of sampled signals

vorenta-cli spectrum FILE --method NAME [options]
  Imports FILE (delimited text: ";", space or tab between fields, "," or "."
  as decimal separator, header lines skipped) exactly as the program's Open
  command does, runs one spectrum method on the whole selection, however
  long, and writes the result. Music and EV refuse a selection whose data
  matrix (2(N-M) rows of M complex values) would exceed 1 GiB, naming the
  longest they take with that M.
  --method NAME     one of: Periodogram, Simplex, Quasi-Newton, Prony,
                    PronyModif, AR Burg, AR Covarience, Music, EV (letter
                    case and blanks ignored; quote names with a space);
                    also AR Covariance, and the tf names AR Covar and
                    Prony Modified
  --order N         main parameter, at least 1: number of exponents, AR
                    order or eigenvector dimension (default 2); each method
                    clamps it
  --subspace Q      signal subspace dimension, at least 1, Music and EV
                    (default 1)
  --start S         first selected sample, 0-based (default: first sample)
  --end E           last selected sample (default: last sample)
  --columns C1[,C2] 1-based file columns of the real and the imaginary part
                    (0 = not used; default: the columns the import settings
                    dialog proposes); a column the file lacks exits with 2
  --separator S     what separates the fields: automatic (default),
                    semicolon, tab, space or comma. ";", tabs and spaces
                    always do; S says what a comma is: a field separator
                    with comma, a decimal point otherwise, and with
                    automatic a field separator only when the first data
                    line holds two or more commas and no ";", tab or space
                    between its fields ("1,5;2,5" is 1.5 and 2.5)
  --decimation D    average blocks of D rows, 1 .. 10000 (default 1)
  --keep-dc         do not remove the mean (removed by default)
  --analytic        turn a one-column signal into the analytic signal
  --passes P        passes of the Simplex fit (default 1)
  --seed S          seed of the pseudo-random generator (default: the clock)
  --components FILE write the component table
  --model FILE      write the model and its forecast

  Standard output, one line per point, tab-separated:
    normalised frequency (cycles per sample, -0.5 .. 0.4999 ascending in
    steps of 0.0001), level (dB relative to the peak, -100 .. 0).
    After Simplex or Quasi-Newton: the merged line spectrum, frequency
    ascending, then line level in dB relative to the strongest line.
  --components FILE, one line per component, tab-separated:
    amplitude (signal units), frequency (cycles per sample), phase
    (radians), damping (natural log of the per-sample growth factor; 0 for
    the sinusoid fits). After a sinusoid fit the constant term comes first.
    Written by Simplex, Quasi-Newton, Prony and PronyModif; empty otherwise.
  --model FILE, one line per sample, tab-separated:
    sample index (0-based, from the start of the selection), real part,
    imaginary part of the model with its forecast past the selection (100
    samples for the fits and Prony, 101 predicted samples after the data
    for the AR methods). At most 10000 lines: for a longer selection the
    model of its first 10000 samples and no forecast. Empty for
    Periodogram, Music, EV.
  Standard error: the method, the parameters used, the dB range, the
  relative error of a fitted model, the pass count, the number of samples
  analysed and, when the model file stops short of the selection's end,
  how many samples it covers.

vorenta-cli tf FILE --method NAME --window W [options]
  Imports FILE as "spectrum" does (the same --columns, --separator,
  --decimation, --keep-dc, --analytic, --start and --end), slides a window
  of W samples along the selection one sample at a time and turns every
  window into one column of a time-frequency distribution. An input of
  zeros only is refused with the method's message.
  --method NAME     one of: Fourier, Wigner-Ville, Symplex, Prony Modified,
                    AR Burg, AR Covar, MUSIC, WV_MUSIC, WVS (letter case and
                    blanks ignored); also the spectrum names PronyModif,
                    AR Covarience and AR Covariance
  --window W        window length in samples (at least 2)
  --fft N           FFT size of the grid methods (default 2000; raised to W
                    and to the next length the FFT accepts)
  --order A         number of exponents (Symplex, WVS, Prony Modified), AR
                    order, or eigenvector dimension (MUSIC) (default 2);
                    each method clamps it to what the window determines
                    (Symplex and Prony Modified 2W/3, WVS 2(W/2)/3, AR
                    Burg W-1, AR Covar 2W/3, MUSIC W/2) and reports the
                    value used as "upper field used"
  --subspace D      signal-space dimension of MUSIC, WV_MUSIC (default 1)
  --iterations I    fit iterations of Symplex, WVS (default 1)
  --seed S          seed of the pseudo-random generator (default: the clock)
  --threads N       worker threads of the windows (default: the environment
                    variable VORENTA_THREADS, else one per hardware thread);
                    1 computes every window in turn on one thread. Symplex
                    and WVS always run on one thread; the results do not
                    depend on N
  --matrix FILE     write the value matrix: one line per row, lowest
                    frequency first, one tab-separated value per window
                    (column 0 = the window centred on the first selected
                    sample). Grid methods: the spectrum of the window
                    divided by its largest value (Fourier: squared
                    magnitude, Wigner-Ville: signed). Symplex, WVS: one row
                    per component, its amplitude divided by the largest
                    one (WVS signed).
  --frequencies FILE  write the matching frequencies (cycles per sample) in
                    the same layout; a component a window lacks has
                    frequency -123 (-61.5 for WVS)
  --csv FILE        write the whole result as CSV ("Save matrix..." of the
                    tab), replacing FILE only once it is complete. Grid
                    methods: a header "frequency[,frequency*Fs],<centre
                    sample of each window>", then one line per row, lowest
                    frequency first: its frequency (cycles per sample), the
                    same times Fs when --fs is not 1, and its value in each
                    window. Symplex, WVS: a header "sample,component,
                    frequency[,frequency*Fs],amplitude" and one line per
                    component each window has. Numbers with ".", in the
                    shortest digits that read back exactly
  --fs F            sampling rate of the frequency*Fs column (default 1: no
                    such column; below 1e-20 counts as 1)
  --step S          samples between the centres of neighbouring windows
                    (default 1): column c is the window centred c*S samples
                    after the first selected sample
  --image FILE      write the image: FILE.pgm a grey binary PGM (black =
                    the upper clip level, white = the lower one), FILE.png a
                    24-bit PNG coloured by --palette; interpolated for the
                    grid methods, one dot per component for Symplex and WVS
  --width X, --height Y  image size in pixels (default 800 x 600)
  --amax V, --amin V     clip levels of the grey scale (default: the run's
                    largest and smallest value; in dB with --db)
  --db RANGE        levels in decibels, 10*log10(|value| / the run's largest
                    magnitude), the image spanning -RANGE .. 0 dB (0 dB the
                    strong end; signed distributions by their magnitude)
  --palette NAME    colours of a .png image from the weak to the strong end:
                    Grey (white to black, the default), Viridis, Magma,
                    Inferno, Cividis, "Grey inverted" (case-insensitive)
  Standard error: the parameters used, progress as a percentage with elapsed
  and remaining time, the matrix size and the value range.

vorenta-cli ridge FILE --method NAME --window W [options]
  Runs the distribution as "tf" does (every "tf" option) and tracks its
  ridge: the path through the windows maximising the summed level (dB
  relative to the run's largest magnitude, floored at -100) minus a penalty
  on the frequency jump between neighbouring windows and a penalty on the
  change of that jump, the jump limited to a band. Grid methods are tracked
  over their rows (FFT bins); Symplex and WVS over 500 frequency bins into
  which their components fall, reporting the strongest component's
  frequency.
  --penalty P       dB per row of jump between neighbouring windows
                    (default 2)
  --bend B          dB per row of change of the jump (default 10)
  --band N          the largest jump, rows per window, 0 .. 7 (default 3)
  --anchor F        start at the row nearest to frequency F (cycles per
                    sample) in the first window (default: its strongest cell)
  --harmonics K     fit the harmonic model with K modes (1 .. 5) along the
                    track from the first window centre to the last: the
                    frequency interpolated linearly between the centres,
                    integrated per sample into the phase; the
                    relative error and the fundamental's phase (radians) go
                    to standard error
  --model FILE      with --harmonics: write the model, one line per sample
                    from the first window centre to the last: index (0-based
                    from the first centre), real part, imaginary part

  Standard output, one line per window, tab-separated: the window's centre
  sample (0-based), the ridge frequency (cycles per sample), its level (dB).

vorenta-cli generate OUTPUT [options]
  Synthesises a signal as the generator dialog does and writes it to OUTPUT
  in the program's saved-selection format: one line per sample, the real
  part, then (complex signals only) a tab and the imaginary part, each as
  "0.000000e+00", lines ending in CR LF.
  --samples N       number of samples, at least 2 (default 1000)
  --noise S         standard deviation of the Gaussian noise added to each
                    part (default 0)
  --seed S          seed of the pseudo-random generator (default: the clock)
  --real            a real signal (sum of sinusoids); complex by default
  --chirp           linear frequency modulation instead of exponentials
  --component A,F,PHI,D       (repeatable) amplitude, frequency (cycles per
                    sample), phase (radians), damping factor (per sample);
                    with --chirp: A,F1,F2,PHI,D, frequency running from F1
                    at sample 0 to F2 at sample N. Missing values are 0.
                    Default: one component 1,0.1,0,0 (1,0.1,0.2,0,0).

Conventions (all commands):
  Samples are 0-based, file columns 1-based, file lines 1-based as an editor
  numbers them (header and blank lines counted); an imported signal is timed by
  its row numbers, and --decimation D makes one sample last D rows.
  Frequencies are normalised: cycles per (decimated) sample, -0.5 .. 0.5.
  A component exp(+i*2*pi*f*n) with f > 0 (real part, imaginary part) shows
  at +f. Levels are 20*log10 of the magnitude over the largest one (0 dB at
  the peak, floored at -100 dB): a power spectrum in dB for Periodogram,
  Prony, PronyModif and the AR methods; for Music and EV the pseudo-spectrum
  is already a power, so their dB figures are twice the 10*log10 figures
  other tools print; amplitude dB for the Simplex and Quasi-Newton lines.
  Phases are in radians at the first selected sample; damping is per
  sample (the natural log of the per-sample growth, exp(damping*n)).

Exit status: 0 success; 1 the program refused (its message on standard
error); 2 wrong arguments.
)";

}  // namespace

// Dispatches on the first argument to one of four commands or the help text. It maps each outcome
// to an exit status: a command's own return value, the usage status for bad arguments, or the
// refused status for a program refusal or lack of memory.
int main(int argc, char** argv) {
  using namespace vorenta;
  // Installed before any command runs, so every message the engine reports, such as an import
  // refusal, reaches standard error one per line instead of a dialog.
  SetMessageSink([](const std::string& message) { std::cerr << message << '\n'; });
  // The program name is skipped. The views point into argv, which stays valid for the whole of
  // main, so no argument text is copied.
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  // With no arguments at all there is no command to dispatch, so only the short usage line is
  // shown and the usage status returned.
  if (arguments.empty()) {
    std::cerr << kUsage << '\n';
    return cli::kExitUsage;
  }
  // The command must come first; everything after it is handed to that command's own parser as
  // `rest`.
  const std::string_view command = arguments.front();
  // The span views the `arguments` vector, which lives until main returns, so the commands may
  // keep references into it while they run.
  const std::span<const std::string_view> rest(arguments.begin() + 1, arguments.end());
  // Every command runs inside this block, so a usage error, a program refusal or an allocation
  // failure thrown at any depth ends in one of the handlers below with a fixed exit status.
  try {
    // The three spellings of help are checked first, so they work even though they are not
    // commands. The full text goes to standard output with success, unlike the usage line, which
    // goes to standard error with the usage status.
    if (command == "--help" || command == "-h" || command == "help") {
      std::cout << kHelp;
      return cli::kExitSuccess;
    }
    // Each command returns its own status, for example the refused status when the engine declines
    // the input, and that becomes the process's exit status unchanged.
    if (command == "spectrum") return cli::RunSpectrumCommand(rest);
    if (command == "generate") return cli::RunGenerateCommand(rest);
    if (command == "tf") return cli::RunTfCommand(rest);
    if (command == "ridge") return cli::RunRidgeCommand(rest);
    // An unknown command is thrown, not printed here, so it takes the same path as any other usage
    // error: the program prefix, the quoted word, then the usage line.
    throw cli::UsageError("unknown command '" + std::string(command) + "'");
  } catch (const cli::UsageError& error) {
    // A usage error prints the program name as a prefix, the message, and the usage line after it,
    // then returns the usage status, which the help text documents as 2.
    std::cerr << "vorenta-cli: " << error.what() << '\n' << kUsage << '\n';
    return cli::kExitUsage;
  } catch (const VorentaError& error) {
    // A refusal prints only the engine's message, with no prefix and no usage line, since the
    // arguments were well formed. It returns the refused status, documented as 1.
    std::cerr << error.what() << '\n';
    return cli::kExitRefused;
  } catch (const std::bad_alloc&) {
    // An allocation failure, for instance a very long selection with a large FFT size, is reported
    // with the program's fixed out-of-memory text and counted as a refusal, not a crash.
    std::cerr << vorenta::kOutOfMemoryMessage << '\n';
    return cli::kExitRefused;
  }
}
