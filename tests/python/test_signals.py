"""read_signal, generate, analytic and fft against direct computations."""

import numpy as np
import pytest
import scipy.signal

import vorenta
from conftest import DATA_DIR


def test_read_signal_gives_the_columns_as_complex_samples_without_their_means(marple64):
    signal = vorenta.read_signal(DATA_DIR / "marple64.txt", columns=[1, 2])
    assert signal.samples.dtype == np.complex128
    np.testing.assert_allclose(signal.samples, marple64 - marple64.mean(), atol=1e-12)
    np.testing.assert_array_equal(signal.time, np.arange(64))


def test_read_signal_one_column_is_real_and_kept_as_written(marple64):
    signal = vorenta.read_signal(DATA_DIR / "marple64.txt", columns=[2], remove_dc=False)
    assert signal.samples.dtype == np.float64
    np.testing.assert_array_equal(signal.samples, marple64.imag)


def test_read_signal_analytic_of_one_column(marple64):
    signal = vorenta.read_signal(DATA_DIR / "marple64.txt", columns=[1], remove_dc=False, analytic=True)
    np.testing.assert_allclose(signal.samples, scipy.signal.hilbert(marple64.real), atol=1e-12)


@pytest.mark.parametrize("text, message", [
    ("1.0\t2.0\n3.0\t4.0\n5.0\tabc\n7.0\t8.0\n", "Неверные данные в файле bad.txt,\nСтрока: 3"),
    ("1.0\t2.0\n3.0\t4.0\n5.0\t1e999\n", "Неверные данные в файле bad.txt,\nСтрока: 3"),
    ("1.0\n", "В файле меньше двух строк данных"),
    (None, "Нельзя открыть файл"),
], ids=["bad token", "beyond double", "one line", "missing file"])
def test_read_signal_refusals_carry_the_programs_message(tmp_path, text, message):
    path = tmp_path / "bad.txt"
    if text is not None:
        path.write_text(text)
    with pytest.raises(vorenta.Error) as raised:
        vorenta.read_signal(path, columns=[1, 2])
    assert str(raised.value) == message
    assert isinstance(raised.value, RuntimeError)


def test_generate_damped_exponentials_with_the_seeded_noise_repeating():
    n = np.arange(500)
    clean = vorenta.generate(500, [(2.0, 0.1, 0.5, -0.01), (0.5, -0.3)])
    expected = 2.0 * np.exp(1j * (2 * np.pi * 0.1 * n + 0.5) - 0.01 * n) + 0.5 * np.exp(-2j * np.pi * 0.3 * n)
    np.testing.assert_allclose(clean, expected, atol=1e-12)
    noisy = vorenta.generate(500, [(2.0, 0.1, 0.5, -0.01), (0.5, -0.3)], noise=0.1, seed=7)
    np.testing.assert_array_equal(noisy, vorenta.generate(500, [(2.0, 0.1, 0.5, -0.01), (0.5, -0.3)], noise=0.1, seed=7))
    assert np.std(noisy - expected) == pytest.approx(0.1 * np.sqrt(2), rel=0.1)


def test_generate_real_chirp():
    n = np.arange(1000)
    x = vorenta.generate(1000, [(1.0, 0.05, 0.25, 0.2, 0.0)], chirp=True, real=True)
    assert x.dtype == np.float64
    phase = 2 * np.pi * (0.05 * n + (0.25 - 0.05) * n**2 / 2000) + 0.2
    np.testing.assert_allclose(x, np.cos(phase), atol=1e-9)


def test_generate_overflow_is_refused():
    with pytest.raises(vorenta.Error, match="Переполнение при создании сигнала"):
        vorenta.generate(1000, [(1.0, 0.1, 0.0, 1.0)])


@pytest.mark.parametrize("n", [100, 97], ids=["accepted length", "padded length"])
def test_analytic_signal_keeps_x_and_drops_negative_frequencies(n):
    x = np.random.default_rng(n).standard_normal(n)
    z = vorenta.analytic(x)
    padded = vorenta._engine.next_fft_length(n)
    np.testing.assert_allclose(z, scipy.signal.hilbert(x, padded)[:n], atol=1e-12)


@pytest.mark.parametrize("n", [2, 12, 361, 1000, 9261])
def test_fft_is_the_unitary_dft(n):
    x = np.random.default_rng(n).standard_normal(n) + 1j * np.random.default_rng(n + 1).standard_normal(n)
    np.testing.assert_allclose(vorenta.fft(x), np.fft.fft(x) / np.sqrt(n), atol=1e-12)
    np.testing.assert_allclose(vorenta.fft(x.real), np.fft.fft(x.real) / np.sqrt(n), atol=1e-12)


def test_fft_refuses_lengths_it_cannot_transform():
    with pytest.raises(ValueError, match="next such length is 24"):
        vorenta.fft(np.ones(23))
