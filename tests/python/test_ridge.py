"""tf(step=), ridge() and harmonic_fit() against closed forms and NumPy, the
same track as `vorenta-cli ridge`, and the palettes against matplotlib's
published tables."""

import dataclasses
import os
import pathlib
import subprocess

import numpy as np
import pytest

import vorenta
from test_tf import sliding_fourier


def chirp(n, f0, slope, phase=0.0):
    """exp(i*(2*pi*(f0*k + slope*k^2/2) + phase)): frequency f0 + slope*k at sample k."""
    k = np.arange(n)
    return np.exp(1j * (2 * np.pi * (f0 * k + 0.5 * slope * k * k) + phase))


def cli_path():
    """vorenta-cli beside the module's build folder, unless VORENTA_CLI names it."""
    if "VORENTA_CLI" in os.environ:
        return pathlib.Path(os.environ["VORENTA_CLI"])
    return pathlib.Path(vorenta.__file__).resolve().parents[2] / "cli" / "vorenta-cli"


def test_a_step_keeps_every_stepth_window_of_a_numpy_sliding_window_fft():
    rng = np.random.default_rng(2)
    x = np.exp(2j * np.pi * 0.2 * np.arange(150)) + 0.3 * rng.standard_normal(150)
    result = vorenta.tf(x, "Fourier", window=16, fft=32, start=5, end=140, step=4)
    np.testing.assert_array_equal(result.centre, np.arange(5, 140, 4))
    assert result.step == 4
    np.testing.assert_allclose(result.power, sliding_fourier(x, 16, 32, 5, 140)[:, ::4], atol=1e-10)


def test_the_ridge_of_a_chirp_lies_within_two_bins_of_its_frequency_in_every_full_window():
    x = chirp(800, -0.15, 3e-4)
    result = vorenta.tf(x, "Fourier", window=32, fft=128, step=2)
    track = vorenta.ridge(result)
    assert track.frequency.shape == track.level.shape == (result.power.shape[1],)
    np.testing.assert_array_equal(track.centre, result.centre)
    full = (track.centre >= 16) & (track.centre <= 784)
    expected = -0.15 + 3e-4 * track.centre
    assert np.max(np.abs(track.frequency - expected)[full]) <= 2 / 128
    assert np.all(track.level <= 0) and np.all(track.level >= -100)


def test_the_fit_along_a_chirps_own_frequency_reproduces_it():
    x = 1.5 * chirp(600, 0.05, 2e-4, phase=-0.4)
    centre = np.arange(0, 600, 5)
    ridge = vorenta.Ridge(centre=centre, frequency=0.05 + 2e-4 * centre, level=np.zeros(centre.size), step=5)
    fit = vorenta.harmonic_fit(x, ridge)
    assert fit.model.shape == (596,)  # samples 0 .. 595, the last centre
    assert fit.relative_error < 1e-6
    assert fit.phase == pytest.approx(-0.4, abs=1e-3)
    np.testing.assert_allclose(fit.model, x[:596], atol=1e-3)
    held = vorenta.harmonic_fit(x, ridge, harmonics=2, auto_phase=False, initial_phase=1.0)
    assert held.phase == pytest.approx(1.0)
    assert held.relative_error > 0.1


def test_cli_and_python_give_the_same_track(tmp_path):
    rng = np.random.default_rng(5)
    x = chirp(500, 0.3, -4e-4) + 0.5 * (rng.standard_normal(500) + 1j * rng.standard_normal(500))
    path = tmp_path / "signal.txt"
    np.savetxt(path, np.column_stack([x.real, x.imag]), fmt="%.17e", delimiter="\t")
    out = subprocess.run([str(cli_path()), "ridge", str(path), "--columns", "1,2", "--keep-dc", "--method", "Fourier",
                          "--window", "40", "--fft", "100", "--step", "3", "--penalty", "1.5", "--band", "2"],
                         capture_output=True, text=True, check=True).stdout
    lines = np.array([[float(v) for v in line.split("\t")] for line in out.splitlines()])
    signal = vorenta.read_signal(str(path), columns=[1, 2], remove_dc=False)
    track = vorenta.ridge(vorenta.tf(signal.samples, "Fourier", window=40, fft=100, step=3), penalty=1.5, band=2)
    np.testing.assert_array_equal(lines[:, 0], track.centre)
    np.testing.assert_array_equal(lines[:, 1], track.frequency)
    np.testing.assert_array_equal(lines[:, 2], track.level)


def test_component_estimators_are_tracked_along_their_dots():
    x = chirp(300, 0.1, 2e-4)
    result = vorenta.tf(x, "Symplex", window=40, order=1, step=10, seed=3)
    track = vorenta.ridge(result)
    # Each tracked frequency is one of the window's fitted components.
    for c, f in enumerate(track.frequency):
        assert np.min(np.abs(result.frequency[:, c] - f)) < 1e-12
    inner = (track.centre >= 20) & (track.centre <= 280)
    assert np.max(np.abs(track.frequency - (0.1 + 2e-4 * track.centre))[inner]) < 0.01


@pytest.mark.parametrize("arguments, error", [
    (dict(band=8), ValueError), (dict(band=-1), ValueError), (dict(penalty=-1.0), ValueError),
    (dict(bend=float("nan")), ValueError), (dict(penalty="1"), TypeError),
])
def test_wrong_ridge_settings_are_refused(arguments, error):
    result = vorenta.tf(chirp(64, 0.1, 0.0), "Fourier", window=16, fft=32)
    with pytest.raises(error):
        vorenta.ridge(result, **arguments)
    with pytest.raises(TypeError):
        vorenta.ridge(result.power)


def test_results_and_ridges_whose_arrays_do_not_match_are_refused():
    x = chirp(64, 0.1, 0.0)
    result = vorenta.tf(x, "Fourier", window=16, fft=32, step=2)
    with pytest.raises(ValueError):
        vorenta.ridge(dataclasses.replace(result, frequency=result.frequency[:-1]))
    with pytest.raises(ValueError):
        vorenta.ridge(dataclasses.replace(result, centre=result.centre[:-1]))
    track = vorenta.ridge(result)
    with pytest.raises(ValueError):
        vorenta.harmonic_fit(x, track._replace(frequency=track.frequency[:-1]))
    with pytest.raises(ValueError):
        vorenta.harmonic_fit(x, track._replace(step=0))
    with pytest.raises(ValueError):
        vorenta.harmonic_fit(x[:10], track)


@pytest.mark.parametrize("name", ["Viridis", "Magma", "Inferno", "Cividis"])
def test_colour_maps_match_matplotlibs_published_tables(name):
    matplotlib = pytest.importorskip("matplotlib")
    published = matplotlib.colormaps[name.lower()].colors
    ours = vorenta.palette(name)
    assert ours.shape == (256, 3) and ours.dtype == np.uint8
    for index in (0, 128, 255):
        np.testing.assert_allclose(ours[index], np.asarray(published[index]) * 255, atol=0.5)


def test_grey_palettes_run_between_white_and_black():
    assert vorenta.palettes() == ["Grey", "Viridis", "Magma", "Inferno", "Cividis", "Grey inverted"]
    np.testing.assert_array_equal(vorenta.palette("grey")[:, 0], np.arange(255, -1, -1))
    np.testing.assert_array_equal(vorenta.palette("Grey inverted")[:, 1], np.arange(256))
    with pytest.raises(ValueError):
        vorenta.palette("Jet")
