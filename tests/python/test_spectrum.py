"""spectrum() against independent NumPy computations."""

import numpy as np
import pytest

import vorenta
from conftest import DATA_DIR, ascending_bins, assert_interrupted_promptly, decibels
from oracles import numpy_burg


def test_grid_is_ascending_cycles_per_sample():
    x = np.exp(2j * np.pi * 0.1 * np.arange(100))
    result = vorenta.spectrum(x, "Periodogram")
    np.testing.assert_array_equal(result.frequency, np.arange(-5000, 5000) / 10000)
    assert result.kind == "curve"
    assert result.frequency[np.argmax(result.level_db)] == pytest.approx(0.1)


@pytest.mark.parametrize("signal, start, end", [
    (np.exp(2j * np.pi * 0.1234 * np.arange(1000)) + 0.3 * np.exp(-2j * np.pi * 0.3 * np.arange(1000)), 0, None),
    (np.cos(2 * np.pi * 0.05 * np.arange(500)), 100, 400),          # real, a part selected
    (np.random.default_rng(5).standard_normal(25000) * (1 + 0j), 0, None),  # all of it enters
    (np.array([2.0 + 1.0j]), 0, None),                                # one sample: flat
], ids=["two tones", "real cosine selection", "longer than 10000", "one sample"])
def test_periodogram_is_the_dft_of_the_whole_selection_in_decibels(signal, start, end):
    selection = signal[start:end]
    # Zero-padded to a multiple of 10000 points, every step-th bin of the FFT is
    # the DFT at the frequencies k/10000.
    step = -(-selection.size // 10000)
    expected = ascending_bins(decibels(np.abs(np.fft.fft(selection, 10000 * step)[::step])))
    result = vorenta.spectrum(signal, "Periodogram", start=start, end=end)
    np.testing.assert_allclose(result.level_db, expected, atol=1e-8)


def test_ar_burg_on_the_marple_signal_matches_a_numpy_burg(marple64):
    a = numpy_burg(marple64, 15)
    expected = ascending_bins(decibels(1.0 / np.abs(np.fft.fft(a, 10000))))
    result = vorenta.spectrum(marple64, "AR Burg", order=15)
    assert result.order == 15
    np.testing.assert_allclose(result.level_db, expected, atol=1e-6)

    # The model holds the samples and then the filter's forecast.
    extended = list(marple64)
    for _ in range(101):
        extended.append(-np.dot(a[1:], extended[:-16:-1]))
    np.testing.assert_allclose(result.model, extended, rtol=1e-7, atol=1e-9)


def test_ar_burg_order_is_clamped_below_the_length():
    x = np.exp(2j * np.pi * 0.2 * np.arange(7)) + 0.1 * np.arange(7)
    assert vorenta.spectrum(x, "AR Burg", order=50).order == 6


def test_prony_recovers_three_damped_modes():
    n = np.arange(200)
    modes = [  # amplitude, frequency, phase, damping
        (1.0, 0.1, 0.3, -0.01),
        (0.5, -0.23, -1.2, -0.005),
        (0.25, 0.31, 2.0, -0.02),
    ]
    x = sum(a * np.exp(1j * p) * np.exp((d + 2j * np.pi * f) * n) for a, f, p, d in modes)
    result = vorenta.spectrum(x, "Prony", order=3)
    found = sorted(zip(result.components.frequency, result.components.amplitude,
                       result.components.phase, result.components.damping))
    for (f, a, p, d), (ef, ea, ep, ed) in zip(found, sorted((f, a, p, d) for a, f, p, d in modes)):
        assert f == pytest.approx(ef, abs=1e-9)
        assert a == pytest.approx(ea, rel=1e-8)
        assert p == pytest.approx(ep, abs=1e-8)
        assert d == pytest.approx(ed, abs=1e-9)
    assert result.relative_error < 1e-8
    forecast = sum(a * np.exp(1j * p) * np.exp((d + 2j * np.pi * f) * np.arange(300)) for a, f, p, d in modes)
    np.testing.assert_allclose(result.model, forecast, atol=1e-8)


def test_sinusoid_fit_gives_lines_at_the_tone():
    x = vorenta.generate(400, [(1.0, 0.125, 0.5, 0.0)], noise=0.01, seed=3)
    result = vorenta.spectrum(x, "Quasi-Newton", order=1, seed=3)
    assert result.kind == "lines"
    assert result.frequency[np.argmax(result.level_db)] == pytest.approx(0.125, abs=1e-4)
    assert result.level_db.max() == 0.0
    assert result.relative_error < 0.05


@pytest.mark.parametrize("method", vorenta.methods())
def test_every_method_gives_finite_results(method):
    x = vorenta.generate(300, [(1.0, 0.1, 0, -0.001), (0.5, -0.2, 1, 0)], noise=0.05, seed=9)
    result = vorenta.spectrum(x, method, order=4, subspace=2, seed=4)
    for array in (result.frequency, result.level_db, result.model.view(float), *vars(result.components).values()):
        assert np.isfinite(array).all()
    assert result.level_db.max() == 0.0
    assert result.level_db.min() >= -100.0


def test_a_long_selection_is_analysed_whole_and_the_model_kept_for_its_first_10000_samples():
    n = np.arange(30000)
    x = np.where(n < 10000, np.exp(2j * np.pi * 0.05 * n), np.exp(2j * np.pi * 0.2 * n))
    x = x + 0.01 * np.random.default_rng(6).standard_normal(n.size)
    result = vorenta.spectrum(x, "AR Burg", order=4)
    assert result.frequency[np.argmax(result.level_db)] == pytest.approx(0.2, abs=1e-4)
    np.testing.assert_array_equal(result.model, x[:10000])  # no room left for the forecast


@pytest.mark.parametrize("method", ["Music", "EV"])
def test_subspace_methods_refuse_a_selection_beyond_their_data_matrix(method):
    x = np.exp(2j * np.pi * 0.1 * np.arange(34538))
    with pytest.raises(vorenta.Error, match="размерности векторов 1000; наибольшая длина выборки: 34537$"):
        vorenta.spectrum(x, method, order=1000)


def test_ctrl_c_ends_a_long_fit_promptly_and_the_module_stays_usable():
    x = vorenta.generate(10000, [(1.0, 0.1, 0.0, 0.0)], noise=0.5, seed=4)
    assert_interrupted_promptly(lambda: vorenta.spectrum(x, "Simplex", order=40, passes=100))  # minutes otherwise
    assert vorenta.spectrum(x[:100], "Quasi-Newton", order=1).kind == "lines"


@pytest.mark.parametrize("method, order", [
    ("Simplex", 2), ("Quasi-Newton", 2), ("Prony", 4), ("PronyModif", 4),
    ("AR Burg", 20), ("AR Covarience", 20), ("Music", 20), ("EV", 20),
])
def test_data_of_strain_size_give_the_answer_of_data_of_order_one(method, order):
    # Gravitational-wave strain is of order 1e-21: the same signal at that size
    # must give the same curve, frequencies and error, and amplitudes and model
    # in proportion.
    x = vorenta.generate(300, [(1.0, 0.1003, 0.0, 0.0), (0.5, -0.2, 1.0, 0.0)], noise=0.01, seed=4)
    ordinary = vorenta.spectrum(x, method, order=order, subspace=2, seed=2)
    tiny = vorenta.spectrum(x * 1e-21, method, order=order, subspace=2, seed=2)
    np.testing.assert_allclose(tiny.level_db, ordinary.level_db, atol=1e-7)
    np.testing.assert_allclose(tiny.frequency, ordinary.frequency, atol=1e-12)
    np.testing.assert_allclose(tiny.components.frequency, ordinary.components.frequency, atol=1e-10)
    # The forecast's 400th sample turns a frequency difference of 1e-11 into
    # a relative 1e-8.
    for scaled, expected, tolerance in [(tiny.components.amplitude, ordinary.components.amplitude, 1e-9),
                                        (tiny.model, ordinary.model, 1e-7)]:
        assert scaled.size == expected.size
        if expected.size:
            np.testing.assert_allclose(scaled * 1e21, expected, rtol=0, atol=tolerance * np.abs(expected).max())
    if ordinary.relative_error is not None:
        assert tiny.relative_error == pytest.approx(ordinary.relative_error, rel=1e-8)


def test_a_longer_simplex_run_never_ends_with_a_worse_fit():
    # With a fixed seed a run of more passes is the run of fewer followed by
    # further passes, and a run keeps the best fit of its passes.
    columns = np.loadtxt(DATA_DIR / "two_tone_complex.txt")
    x = columns[:, 0] + 1j * columns[:, 1]
    errors = [vorenta.spectrum(x, "Simplex", order=2, seed=1, passes=p).relative_error for p in range(1, 9)]
    assert all(later <= earlier for earlier, later in zip(errors, errors[1:])), errors
