"""Vorenta's spectrum estimation engine on NumPy arrays.

    import vorenta
    x = vorenta.generate(1000, [(1.0, 0.1, 0.0, 0.0)], noise=0.1, seed=1)
    r = vorenta.spectrum(x, "AR Burg", order=10)   # r.frequency, r.level_db

Units: sample indices count from 0; frequencies are in cycles per sample
(-0.5 .. 0.5, 0.5 being the Nyquist frequency); phases in radians; damping
is the natural logarithm of the per-sample growth (negative = decaying);
levels in dB relative to the spectrum's peak.

Signals are 1-D arrays of samples: complex128 (any complex array is
converted) or float64 for a real signal (any other real numeric array is
converted). A C-contiguous array of the right type is read in place.

The engine keeps process-wide state, so every call of this module takes one
lock: calls from several Python threads are correct and run one after the
other, with the GIL released while they compute. For parallel work over many
signals use one process per core (multiprocessing / concurrent.futures
ProcessPoolExecutor).

Engine refusals raise vorenta.Error (a RuntimeError) with the program's own
message; a file that cannot be opened raises vorenta.FileOpenError, which is
also a FileNotFoundError, and exhausted memory vorenta.OutOfMemoryError,
also a MemoryError. Wrong arguments raise TypeError or ValueError naming the
argument;
NaN or infinity in an input raises ValueError before any work. Ctrl+C
(KeyboardInterrupt) ends a long tf() run or a sinusoid fit within about a
second, and the module stays usable. A progress callback must not call the
module's functions (they raise vorenta.Error there).

Method names are matched ignoring letter case and blanks; spectrum() also
takes "AR Covariance" and the time-frequency names "AR Covar" and "Prony
Modified", tf() the spectrum names "AR Covarience", "AR Covariance" and
"PronyModif".
"""

from __future__ import annotations

import dataclasses
import numbers
import os
from typing import NamedTuple, Optional

import numpy as np

from . import _engine

__all__ = [
    "Error", "FileOpenError", "OutOfMemoryError", "Signal", "Components", "SpectrumResult", "TfResult",
    "Ridge", "HarmonicFit", "read_signal", "generate", "spectrum", "tf", "ridge", "harmonic_fit", "analytic", "fft",
    "methods", "tf_methods", "palettes", "palette",
]

Error = _engine.Error
FileOpenError = _engine.FileOpenError
OutOfMemoryError = _engine.OutOfMemoryError
for _error in (Error, FileOpenError, OutOfMemoryError):
    _error.__module__ = __name__

_LARGEST_SAMPLES = 2**31 - 1
_SPECTRUM_METHODS = tuple(_engine.spectrum_methods())
_SEPARATORS = ("automatic", "semicolon", "tab", "space", "comma")
# The tab's list spells "Prony Modified " with a trailing blank nobody types.
_TF_METHODS = tuple(name.rstrip() for name in _engine.tf_methods())
_POINT_METHODS = ("Symplex", "WVS")


def methods():
    """The names of the spectrum methods spectrum() accepts, in the tab's order."""
    return list(_SPECTRUM_METHODS)


def tf_methods():
    """The names of the time-frequency estimators tf() accepts, in the tab's order."""
    return list(_TF_METHODS)


class Signal(NamedTuple):
    """A signal read from a file: `samples` (complex128, or float64 for one
    real column) and `time`, the time stamp of every sample (float64, in
    sample numbers as the file's rows count them)."""

    samples: np.ndarray
    time: np.ndarray


@dataclasses.dataclass(frozen=True)
class Components:
    """The components of a parametric model, one entry per component:
    `amplitude` (signal units), `frequency` (cycles per sample), `phase`
    (radians) and `damping` (per sample; 0 for the sinusoid fits). Component
    k is amplitude*exp(i*phase)*exp((damping + 2j*pi*frequency)*n), n counted
    from the first sample of the selection. For the sinusoid fits the first
    entry is the constant term (frequency 0)."""

    amplitude: np.ndarray
    frequency: np.ndarray
    phase: np.ndarray
    damping: np.ndarray


@dataclasses.dataclass(frozen=True)
class SpectrumResult:
    """The result of spectrum().

    method          the method's name
    kind            "curve" (a spectrum over a frequency grid) or "lines"
                    (the sinusoid fits: one line per merged component)
    frequency       cycles per sample, ascending: for a curve the 10000 grid
                    values -0.5, -0.4999, ..., 0.4999; for lines the lines'
                    frequencies
    level_db        dB relative to the largest value, one per frequency,
                    -100 .. 0 (lower values show at -100)
    components      Components of the model (Prony, PronyModif, the sinusoid
                    fits; empty otherwise)
    model           complex128: the fitted model over the selection followed
                    by its 100-sample forecast (sinusoid fits, Prony,
                    PronyModif), or the selection followed by the AR model's
                    101-sample forecast (AR Burg, AR Covarience); empty for
                    the others. At most 10000 values, as the program keeps
                    them: for a longer selection the first 10000 and no
                    forecast. model[k] belongs to sample start + k.
    relative_error  relative error of the fitted model (sinusoid fits, Prony,
                    PronyModif): the residual energy over the data energy,
                    sum|x - model|**2 / sum|x|**2 over the selection (a
                    ratio of squares, not of norms); None otherwise
    order           the main parameter after the method's clamps (components,
                    AR order or eigenvector dimension); None for the
                    periodogram
    subspace        the signal-subspace dimension after the clamps (Music,
                    EV); None for the other methods
    passes          passes of an iterative fit (0 for the others)
    start, end      the selection x[start:end] that was analysed
    """

    method: str
    kind: str
    frequency: np.ndarray
    level_db: np.ndarray
    components: Components
    model: np.ndarray
    relative_error: Optional[float]
    order: Optional[int]
    subspace: Optional[int]
    passes: int
    start: int
    end: int


@dataclasses.dataclass(frozen=True)
class TfResult:
    """The result of tf().

    method      the estimator's name
    power       float64, rows x windows. Grid estimators: row r is the
                frequency frequency[r] (row 0 the most negative, rows
                ascending), each column normalised to its largest value 1
                ("Fourier": the squared magnitude; "Wigner-Ville" keeps its
                negative values). "Symplex"/"WVS": one row per fitted
                component plus the constant term, the amplitude divided by
                the window's largest. A window that failed is a zero column.
                The array is a view of the engine's buffer (Fortran order):
                no copy is made, and deleting the result frees it.
    frequency   grid estimators: the row frequencies, 1-D, cycles per sample;
                "Symplex"/"WVS": a 2-D array like power holding each
                component's frequency
    centre      the sample index of each window's centre (int64): start,
                start + step, start + 2*step, ...
    window      the moving window in samples
    fft         the FFT size the estimator used, which is its number of rows
                (raised to the window and to a length the transform accepts;
                10000 for "MUSIC"/"WV_MUSIC"); None for "Symplex"/"WVS"
    order       the exponents ("Symplex", "WVS", "Prony Modified"), AR order
                or eigenvector dimension ("MUSIC", "WV_MUSIC") the estimator
                used, after its clamps; None for "Fourier"/"Wigner-Ville"
    subspace    the signal-space dimension ("MUSIC", "WV_MUSIC"), else None
    iterations  the fit iterations ("Symplex", "WVS"), else None
    step        samples between neighbouring window centres
    value_range (smallest, largest) value of power over the run
    frequency_range
                (lowest, highest) frequency the image shows, cycles per
                sample ("WVS": -0.25 .. 0.25, the others -0.5 .. 0.5)
    """

    method: str
    power: np.ndarray
    frequency: np.ndarray
    centre: np.ndarray
    window: int
    fft: Optional[int]
    order: Optional[int]
    subspace: Optional[int]
    iterations: Optional[int]
    step: int = 1
    value_range: tuple = (0.0, 1.0)
    frequency_range: tuple = (-0.5, 0.5)


class Ridge(NamedTuple):
    """The ridge of a tf() result, one entry per window.

    centre      the window's centre sample (int64), as TfResult.centre
    frequency   the ridge frequency, cycles per sample (float64)
    level       its level in dB relative to the run's largest magnitude,
                10*log10(|value| / largest), floored at -100 (float64)
    step        samples between neighbouring window centres
    """

    centre: np.ndarray
    frequency: np.ndarray
    level: np.ndarray
    step: int


class HarmonicFit(NamedTuple):
    """The harmonic model fitted along a ridge.

    model           complex128, one value per sample from the ridge's first
                    window centre to its last (model[n] belongs to sample
                    ridge.centre[0] + n), in the signal's units
    relative_error  sum |x - model|^2 / sum |x|^2 over those samples (0 when
                    the signal is zero there)
    phase           the fundamental's phase at the first centre, radians,
                    -pi .. pi
    """

    model: np.ndarray
    relative_error: float
    phase: float


# ---- argument checks ----------------------------------------------------------

def _integer(name, value, minimum=-2**31, maximum=2**31 - 1):
    """value as an int within minimum .. maximum (the engine's int by default)."""
    if isinstance(value, bool) or not isinstance(value, numbers.Integral):
        raise TypeError(f"{name} must be an integer, not {type(value).__name__}")
    value = int(value)
    if value < minimum:
        raise ValueError(f"{name} must be at least {minimum}, got {value}")
    if value > maximum:
        raise ValueError(f"{name} must be at most {maximum}, got {value}")
    return value


def _real(name, value):
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"{name} must be a real number, not {type(value).__name__}")
    value = float(value)
    if not np.isfinite(value):
        raise ValueError(f"{name} must be finite, got {value}")
    return value


def _seed(seed):
    return None if seed is None else _integer("seed", seed, 0, 2**32 - 1)


def _samples(x, name="x", real=False):
    array = np.asarray(x)
    if array.dtype.kind not in "biufc":
        raise TypeError(f"{name} must be a numeric array, not {array.dtype}")
    if array.ndim != 1:
        raise ValueError(f"{name} must be one-dimensional, got {array.ndim} dimensions")
    if array.size == 0:
        raise ValueError(f"{name} is empty")
    if array.size > _LARGEST_SAMPLES:
        raise ValueError(f"{name} holds more than {_LARGEST_SAMPLES} samples")
    if array.dtype.kind == "c":
        if real:
            raise TypeError(f"{name} must be real")
        array = np.ascontiguousarray(array, dtype=np.complex128)
    else:
        array = np.ascontiguousarray(array, dtype=np.float64)
    return array  # the engine refuses NaN and infinity before any work


def _selection(count, start, end):
    start = _integer("start", start, 0, count - 1)
    end = count if end is None else _integer("end", end, start + 1, count)
    return start, end


def _find_method(name, names, find):
    """The index of method `name` in `names`, looked up by the engine's `find`."""
    if not isinstance(name, str):
        raise TypeError(f"method must be a string, not {type(name).__name__}")
    index = find(name)
    if index is None:
        raise ValueError(f"method: unknown method {name!r}; one of {', '.join(names)}")
    return index


def _separator(separator):
    if not isinstance(separator, str):
        raise TypeError(f"separator must be a string, not {type(separator).__name__}")
    wanted = {";": "semicolon", "\t": "tab", " ": "space", ",": "comma"}.get(separator, separator.strip().casefold())
    if wanted not in _SEPARATORS:
        raise ValueError(f"separator: unknown separator {separator!r}; one of {', '.join(_SEPARATORS)}")
    return _SEPARATORS.index(wanted)


# ---- the API ------------------------------------------------------------------

def read_signal(path, columns=None, decimation=1, remove_dc=True, analytic=False, separator="automatic"):
    """Reads a delimited text data file exactly as the program's "Open" does.

    path        the file (str or os.PathLike)
    columns     None: the columns the program proposes (the first numeric
                one); or one or two 1-based column numbers: the real part and
                the imaginary part, in that order; 0 for the real part reads
                the imaginary part only (a one-column file gives its column
                as the real part). A column the file lacks raises ValueError
                naming it.
    decimation  average each block of decimation rows into one sample,
                1 .. 10000 (default 1); a remainder of fewer rows at the end
                is dropped, and a sample lasts decimation rows in time
    remove_dc   subtract each channel's mean (default True)
    analytic    turn a one-column real signal into its analytic signal
                x + i*H[x] (default False)
    separator   what separates the fields: "automatic" (default), "semicolon",
                "tab", "space" or "comma" (or the character itself). ";",
                tabs and spaces always separate fields; the choice says what
                a comma is: a field separator with "comma", a decimal point
                otherwise, and with "automatic" a field separator only when
                the first data line holds two or more commas and no ";", tab
                or space between its fields (so "1,5;2,5" reads 1.5 and 2.5)

    Returns Signal(samples, time): samples complex128, or float64 when only
    one real column was read; time the stamps, one per sample.
    Raises vorenta.Error with the program's message (and the file's line
    number, counted from 1, of a malformed line) when the file is refused;
    vorenta.FileOpenError (also a FileNotFoundError) when it cannot be opened.
    """
    if not isinstance(path, (str, os.PathLike)) or not isinstance(os.fspath(path), str):
        raise TypeError(f"path must be a str or os.PathLike text path, not {type(path).__name__}")
    path = os.fspath(path)
    if columns is None:
        columns = []
    else:
        if isinstance(columns, numbers.Integral):
            columns = [columns]
        columns = [_integer("columns", c, 0, 32767) for c in columns]
        if not 1 <= len(columns) <= 2:
            raise ValueError("columns takes one or two column numbers")
    decimation = _integer("decimation", decimation, 1, 10000)
    samples, time = _engine.read_signal(path, columns, decimation, bool(remove_dc), bool(analytic),
                                        _separator(separator))
    return Signal(samples, time)


def generate(n, components, noise=0.0, chirp=False, real=False, seed=None):
    """Synthesises a signal as the program's signal generator does.

    n           number of samples, at least 2
    components  a sequence of rows: (amplitude, frequency, phase, damping) for
                a sum of damped complex exponentials
                A*exp(i*(2*pi*f*k + phase))*exp(damping*k); with chirp=True
                (amplitude, frequency1, frequency2, phase, damping): a linear
                chirp sweeping from frequency1 at k = 0 to frequency2 at k = n.
                Frequencies in cycles per sample, phase in radians, damping
                per sample. Missing trailing values are 0.
    noise       standard deviation of the Gaussian noise added to each part
                (default 0)
    chirp       components are linear chirps (default False)
    real        a real signal: the real parts only (default False)
    seed        seed of the noise generator, 0 .. 2**32-1 (default None: the
                process's generator goes on)

    Returns complex128 samples, or float64 with real=True.
    Raises vorenta.Error "Переполнение при создании сигнала" when a value
    overflows.
    """
    n = _integer("n", n, 2, _LARGEST_SAMPLES)
    width = 5 if chirp else 4
    rows = []
    for row in components:
        values = [_real("components", v) for v in row]
        if len(values) > width:
            raise ValueError(f"components: a row takes at most {width} values")
        values += [0.0] * (width - len(values))
        if not chirp:
            values.insert(2, 0.0)  # no second frequency
        rows.append(tuple(values))
    return _engine.generate(n, rows, _real("noise", noise), bool(chirp), bool(real), _seed(seed))


def spectrum(x, method, order=2, subspace=1, start=0, end=None, passes=1, seed=None, warm_start=False):
    """Estimates the spectrum of x[start:end] with one of methods().

    x         the signal (1-D, complex or real)
    method    "Periodogram", "Simplex", "Quasi-Newton", "Prony", "PronyModif",
              "AR Burg", "AR Covarience", "Music" or "EV" (letter case and
              blanks ignored; "AR Covariance" also accepted)
    order     the main parameter, at least 1, clamped by the method: number
              of sinusoids (fits), model order (Prony, AR) or eigenvector
              dimension (Music, EV); unused by the periodogram (default 2)
    subspace  dimension of the signal subspace, at least 1 (Music, EV;
              default 1)
    start     first sample of the selection (default 0)
    end       one past its last sample (default None: len(x))
    passes    passes of the "Simplex" fit (default 1)
    seed      seed of the process's generator, 0 .. 2**32-1, from which the
              fits' start frequencies are drawn (default None: drawn as in a
              freshly started program, seeded from the clock)
    warm_start  True: the fits start from the frequencies the previous fit
              left, as the program's window does (default False: every call
              starts afresh, whatever ran before)

    Every method analyses the whole selection, however long; Music and EV
    refuse one whose data matrix (2(N-M) rows of M complex values) would
    exceed 1 GiB, naming the longest they take with that M. Returns a
    SpectrumResult. Raises vorenta.Error with the method's message when its
    computation fails, ValueError when the parameters leave nothing to
    compute.
    """
    index = _find_method(method, _SPECTRUM_METHODS, _engine.find_spectrum_method)
    x = _samples(x)
    # One rule for every method that reads them: no method has a use for a
    # count below 1, so none silently replaces it by a default.
    order = _integer("order", order, 1 if _SPECTRUM_METHODS[index] != "Periodogram" else -2**31)
    subspace = _integer("subspace", subspace, 1 if _SPECTRUM_METHODS[index] in ("Music", "EV") else -2**31)
    passes = _integer("passes", passes, 1)
    start, end = _selection(x.size, start, end)
    out = _engine.spectrum(x, index, order, subspace, start, end - 1, passes, _seed(seed), bool(warm_start))
    if not out["computed"]:
        raise ValueError(f"order: {_SPECTRUM_METHODS[index]} computes nothing with order {order} "
                         f"on {end - start} samples")
    if out["lines"]:
        frequency, level_db = out["line_frequency"], out["line_level_db"]
    else:
        frequency, level_db = np.arange(-5000, 5000) / 10000.0, out["level_db"]
    return SpectrumResult(
        method=_SPECTRUM_METHODS[index],
        kind="lines" if out["lines"] else "curve",
        frequency=frequency,
        level_db=level_db,
        components=Components(out["amplitude"], out["frequency"], out["phase"], out["damping"]),
        model=out["model"],
        relative_error=out["relative_error"],
        order=None if index == _SPECTRUM_METHODS.index("Periodogram") else out["order"],
        subspace=out["subspace"] if _SPECTRUM_METHODS[index] in ("Music", "EV") else None,
        passes=out["passes"],
        start=start,
        end=end,
    )


def tf(x, method, window, fft=2000, order=2, subspace=1, iterations=1, start=0, end=None, threads=None,
       progress=None, seed=None, step=1):
    """Runs a moving-window (time-frequency) estimator over x[start:end].

    x           the signal (1-D, complex or real)
    method      one of tf_methods(): "Fourier", "Wigner-Ville", "Symplex",
                "Prony Modified", "AR Burg", "AR Covar", "MUSIC", "WV_MUSIC",
                "WVS" (letter case and blanks ignored; the spectrum names
                "PronyModif", "AR Covarience"/"AR Covariance" also accepted)
    window      the moving window in samples, at least 2 ("Symplex" at most
                10000, "WVS" at most 10001)
    fft         FFT size of the grid estimators (default 2000; raised to the
                window and to the next length the transform accepts)
    order       exponents ("Symplex", "WVS", "Prony Modified"), AR order or
                eigenvector dimension ("MUSIC", "WV_MUSIC"), clamped per
                estimator (default 2)
    subspace    signal-space dimension of "MUSIC"/"WV_MUSIC" (default 1)
    iterations  iterations of "Symplex"/"WVS" (default 1)
    start, end  the analysed samples x[start:end]; windows centred on
                start, start + step, ... up to end - 1; samples outside x
                read as 0 (default: all)
    threads     worker threads computing the windows: None (default: the
                environment variable VORENTA_THREADS when it is a positive
                integer, else one per hardware thread) or at least 1; 1
                computes the windows one after another. "Symplex" and "WVS"
                always use one thread. The result does not depend on it.
    progress    None or a callable taking the fraction done (0 .. 1); called
                at most 1000 times per run, from the calling thread; an
                exception it raises ends the run and propagates. It must not
                call this module's functions (vorenta.Error)
    seed        seed of the process's generator for the fits' random
                restarts, 0 .. 2**32-1 (default None)
    step        samples between neighbouring window centres, at least 1
                (default 1: one window per sample); the matrices shrink
                step-fold

    Returns a TfResult; power and frequency share the engine's buffers.
    Raises vorenta.Error with the program's message: "<method> method problem
    solving" when every sample the run reads is zero (an all-zero window
    inside a run that has data elsewhere gives a zero column);
    vorenta.OutOfMemoryError ("Недостаточно памяти", also a MemoryError) when
    the matrices do not fit in memory.
    """
    index = _find_method(method, _TF_METHODS, _engine.find_tf_method)
    x = _samples(x)
    window = _integer("window", window, _engine.SMALLEST_WINDOW)
    fft = _integer("fft", fft, 1)
    order = _integer("order", order)
    subspace = _integer("subspace", subspace)
    iterations = _integer("iterations", iterations, 1)
    threads = 0 if threads is None else _integer("threads", threads, 1)
    if progress is not None and not callable(progress):
        raise TypeError("progress must be callable")
    if _TF_METHODS[index] not in _POINT_METHODS and _engine.next_fft_length(max(window, fft)) == 0:
        raise ValueError(f"window: {max(window, fft)} samples exceed the longest transform the engine makes")
    step = _integer("step", step, 1)
    start, end = _selection(x.size, start, end)
    out = _engine.tf(x, index, window, fft, order, subspace, iterations, start, end - 1, threads, step,
                     progress, _seed(seed))
    return TfResult(
        method=_TF_METHODS[index],
        power=out["power"],
        frequency=out["frequency"],
        centre=start + step * np.arange(out["columns"], dtype=np.int64),
        window=out["window"],
        fft=out["fft"],
        order=out["order"],
        subspace=out["subspace"],
        iterations=out["iterations"],
        step=step,
        value_range=out["value_range"],
        frequency_range=out["frequency_range"],
    )


def ridge(tf_result, penalty=None, band=None, bend=None, anchor=None):
    """Tracks the ridge of a tf() result: the path through the windows that
    maximises the summed level (dB relative to the run's largest magnitude,
    floored at -100) minus `penalty` dB per row of frequency jump between
    neighbouring windows and `bend` dB per row of change of that jump, the
    jump limited to `band` rows. Grid estimators are tracked over their rows;
    "Symplex"/"WVS" over 500 frequency bins into which their components
    fall, reporting the strongest component's frequency. The same track as
    `vorenta-cli ridge`.

    tf_result   a TfResult
    penalty     dB per row of jump, at least 0 (default None: 2)
    band        the largest jump, rows per window, 0 .. 7 (default None: 3)
    bend        dB per row of change of the jump, at least 0 (default None: 10)
    anchor      None (start at the strongest cell of the first window) or a
                frequency in cycles per sample: start at the row nearest to it

    Returns a Ridge (centre, frequency, level, step).
    """
    if not isinstance(tf_result, TfResult):
        raise TypeError("tf_result must be a TfResult")
    penalty = 2.0 if penalty is None else _real("penalty", penalty)
    bend = 10.0 if bend is None else _real("bend", bend)
    band = 3 if band is None else _integer("band", band, 0, _engine.LARGEST_RIDGE_BAND)
    if penalty < 0 or bend < 0:
        raise ValueError("penalty and bend must not be negative")
    anchor = None if anchor is None else _real("anchor", anchor)
    power = np.asarray(tf_result.power, dtype=np.float64)
    frequency = np.asarray(tf_result.frequency, dtype=np.float64)
    points = tf_result.method in _POINT_METHODS
    if power.ndim != 2 or frequency.shape != (power.shape if points else power.shape[:1]):
        raise ValueError("tf_result: power must be rows x windows and frequency match it")
    if len(tf_result.centre) != power.shape[1]:
        raise ValueError("tf_result: centre must hold one sample per window")
    lowest, highest = tf_result.frequency_range
    frequency, level = _engine.ridge(power, frequency, points, lowest, highest, tf_result.value_range[0],
                                     tf_result.value_range[1], penalty, bend, band, anchor)
    return Ridge(centre=tf_result.centre, frequency=frequency, level=level, step=tf_result.step)


def harmonic_fit(x, ridge, harmonics=1, auto_phase=True, initial_phase=0.0):
    """Fits x with the harmonic model sum_{h=0..K} c_h*exp(i*h*psi_n) along
    a ridge (h = 0 a constant, 1 the fundamental, 2.. its harmonics), each
    model value then scaled to |x_n|, as the phase measurement of the
    time-frequency tab does. The ridge frequency is interpolated linearly
    between the window centres and integrated per sample (trapezoids) into
    the phase psi, from the first centre to the last.

    x             the signal tf() ran on (1-D, complex or real)
    ridge         a Ridge from ridge()
    harmonics     K, 1 .. 5 (default 1)
    auto_phase    True: the fundamental keeps its fitted phase; False: its
                  phase is replaced by initial_phase (radians)
    initial_phase the fundamental's phase in radians when auto_phase is False

    Returns a HarmonicFit (model, relative_error, phase).
    """
    if not isinstance(ridge, Ridge):
        raise TypeError("ridge must be a Ridge")
    x = _samples(x)
    step = _integer("ridge.step", ridge.step, 1)
    harmonics = _integer("harmonics", harmonics, 1, _engine.LARGEST_MODE_COUNT)
    initial_phase = _real("initial_phase", initial_phase)
    if len(ridge.centre) == 0:
        return HarmonicFit(np.zeros(0, dtype=np.complex128), 0.0, 0.0)
    first, last = int(ridge.centre[0]), int(ridge.centre[-1])
    if first < 0 or last >= x.size:
        raise ValueError("ridge: its windows lie outside x")
    frequency = np.asarray(ridge.frequency, dtype=np.float64)
    if frequency.shape != (len(ridge.centre),) or not np.all(np.isfinite(frequency)):
        raise ValueError("ridge: frequency must hold one finite value per window")
    samples = np.ascontiguousarray(x[first:last + 1], dtype=np.complex128)
    model, relative_error, phase, _ = _engine.harmonic_fit(samples, frequency, step, harmonics, bool(auto_phase),
                                                           initial_phase)
    return HarmonicFit(model, relative_error, phase)


def palettes():
    """The names of the image palettes: "Grey", "Viridis", "Magma",
    "Inferno", "Cividis", "Grey inverted"."""
    return _engine.palettes()


def palette(name):
    """The palette's 256 colours from the weak to the strong end, uint8
    256 x 3 (red, green, blue); name case-insensitive. "Grey" runs from
    white to black; the colour maps are the published viridis, magma,
    inferno and cividis tables."""
    if not isinstance(name, str):
        raise TypeError("name must be a str")
    return _engine.palette(name)


def analytic(x):
    """The analytic signal x + i*H[x] of a real signal x (float64, 1-D), as
    the import's analytic transform makes it: zero-padded to the next length
    the FFT accepts, positive frequencies doubled, negative ones removed, cut
    back to len(x). Returns complex128 whose real part is x (up to rounding).
    """
    return _engine.analytic(_samples(x, real=True))


def fft(x):
    """The engine's FFT of x (complex or real, 1-D):

        z[k] = (1/sqrt(n)) * sum_j x[j] * exp(-2j*pi*j*k/n)

    unitary (numpy.fft.fft(x) / sqrt(n)), no padding. The length n must be at
    least 2 with prime factors at most 19, at most 20 of them counted with
    multiplicity; other lengths raise ValueError naming the next accepted
    one. Returns complex128.
    """
    return _engine.fft(_samples(x))
