"""Errors that Python code can catch by their kind, and the refusals every
method shares: nothing internal and nothing silently made up reaches the
caller."""

import subprocess
import sys
import textwrap

import numpy as np
import pytest

import vorenta

TONE = np.exp(2j * np.pi * 0.1 * np.arange(100))


def test_a_file_that_cannot_be_opened_is_also_a_file_not_found_error(tmp_path):
    with pytest.raises(FileNotFoundError) as raised:
        vorenta.read_signal(tmp_path / "missing.txt")
    assert isinstance(raised.value, vorenta.Error)
    assert isinstance(raised.value, vorenta.FileOpenError)
    assert str(raised.value) == "Нельзя открыть файл"


def test_exhausted_memory_is_also_a_memory_error():
    # 10**6 rows by 10**5 windows: 800 GB of matrix, refused at once.
    with pytest.raises(MemoryError) as raised:
        vorenta.tf(np.ones(100000), "Fourier", window=10, fft=1000000)
    assert isinstance(raised.value, vorenta.Error)
    assert str(raised.value) == "Недостаточно памяти"
    assert vorenta.spectrum(TONE, "Periodogram").level_db.max() == 0.0


def test_a_progress_callback_calling_the_module_gets_an_error_instead_of_a_deadlock():
    # In a child process with a time limit: the fault this guards against
    # hangs for ever and ignores Ctrl+C.
    script = textwrap.dedent("""
        import numpy as np, vorenta
        x = np.ones(2000)
        try:
            vorenta.tf(x, "Fourier", window=64, progress=lambda f: vorenta.spectrum(x[:100], "AR Burg"))
        except vorenta.Error as error:
            print(error)
        print(vorenta.tf(x[:100], "Fourier", window=8, fft=8).power.shape)
    """)
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stderr
    assert done.stdout.splitlines() == ["vorenta functions cannot be called from a progress callback", "(8, 100)"]


def test_a_progress_callback_may_use_the_functions_that_hold_no_engine_state():
    shapes = []
    vorenta.tf(np.ones(300), "Fourier", window=8, fft=8, progress=lambda f: shapes.append(vorenta.fft(np.ones(4)).shape))
    assert shapes and set(shapes) == {(4,)}


@pytest.mark.parametrize("method", ["Simplex", "Quasi-Newton"])
def test_fits_of_zeros_are_refused_with_the_methods_message(method):
    with pytest.raises(vorenta.Error, match="^Sinusoid fit problem solving$"):
        vorenta.spectrum(np.zeros(100), method)


@pytest.mark.parametrize("method", vorenta.tf_methods())
def test_a_moving_window_run_over_zeros_is_refused_as_spectrum_refuses_them(method):
    with pytest.raises(vorenta.Error, match=rf"^{method} method problem solving$"):
        vorenta.tf(np.zeros(60), method, window=20, fft=64)


def test_a_zero_stretch_inside_a_run_keeps_its_columns():
    x = np.r_[np.zeros(200), TONE]
    result = vorenta.tf(x, "Fourier", window=20, fft=64)
    assert not result.power[:, :150].any()
    assert result.power[:, 250:].max() == 1.0
    # The data within a window's reach of a zero selection count.
    assert vorenta.tf(x, "Fourier", window=20, fft=64, start=185, end=199).power.any()


@pytest.mark.parametrize("method", [m for m in vorenta.methods() if m != "Periodogram"])
@pytest.mark.parametrize("order", [0, -3])
def test_every_method_refuses_an_order_below_one(method, order):
    with pytest.raises(ValueError, match=r"\border\b"):
        vorenta.spectrum(TONE, method, order=order)


@pytest.mark.parametrize("method", ["Music", "EV"])
def test_the_subspace_methods_refuse_a_subspace_below_one(method):
    with pytest.raises(ValueError, match=r"\bsubspace\b"):
        vorenta.spectrum(TONE, method, order=4, subspace=0)


@pytest.mark.parametrize("method, fft, order, subspace, iterations", [
    ("Fourier", 90, None, None, None),
    ("Wigner-Ville", 90, None, None, None),
    ("Symplex", None, 7, None, 3),
    ("Prony Modified", 90, 7, None, None),
    ("AR Burg", 90, 7, None, None),
    ("AR Covar", 90, 7, None, None),
    ("MUSIC", 10000, 7, 2, None),
    ("WV_MUSIC", 10000, 7, 2, None),
    ("WVS", None, 7, None, 3),
])
def test_tf_reports_the_parameters_the_estimator_used(method, fft, order, subspace, iterations):
    result = vorenta.tf(TONE[:60], method, window=30, fft=90, order=7, subspace=2, iterations=3, seed=1)
    assert (result.fft, result.order, result.subspace, result.iterations) == (fft, order, subspace, iterations)
    if fft is not None:
        assert result.power.shape[0] == fft
