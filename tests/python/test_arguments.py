"""Wrong arguments raise TypeError/ValueError naming the argument, before any work."""

import numpy as np
import pytest

import vorenta

X = np.exp(2j * np.pi * 0.1 * np.arange(64))


BAD_CALLS = [
    (lambda: vorenta.spectrum(X, "Welch"), ValueError, "method"),
    (lambda: vorenta.spectrum(X, 3), TypeError, "method"),
    (lambda: vorenta.spectrum(X.reshape(8, 8), "Periodogram"), ValueError, "x"),
    (lambda: vorenta.spectrum(np.array([]), "Periodogram"), ValueError, "x"),
    (lambda: vorenta.spectrum(np.array(["a", "b"]), "Periodogram"), TypeError, "x"),
    (lambda: vorenta.spectrum(np.r_[X, np.nan], "Periodogram"), ValueError, "x"),
    (lambda: vorenta.spectrum(np.r_[1.0, np.inf], "Periodogram"), ValueError, "x"),
    (lambda: vorenta.spectrum(X, "AR Burg", order=2.5), TypeError, "order"),
    (lambda: vorenta.spectrum(X, "AR Burg", order=0), ValueError, "order"),
    (lambda: vorenta.spectrum(X, "Periodogram", start=64), ValueError, "start"),
    (lambda: vorenta.spectrum(X, "Periodogram", start=10, end=10), ValueError, "end"),
    (lambda: vorenta.spectrum(X, "Periodogram", end=65), ValueError, "end"),
    (lambda: vorenta.spectrum(X, "Simplex", passes=0), ValueError, "passes"),
    (lambda: vorenta.spectrum(X, "Periodogram", seed=-1), ValueError, "seed"),
    (lambda: vorenta.tf(X, "Fourier", window=-5), ValueError, "window"),
    (lambda: vorenta.tf(X, "Fourier", window=1), ValueError, "window"),
    (lambda: vorenta.tf(X, "Fourier", window=None), TypeError, "window"),
    (lambda: vorenta.tf(X, "Spectrogram", window=5), ValueError, "method"),
    (lambda: vorenta.tf(X, "Fourier", window=5, fft=0), ValueError, "fft"),
    (lambda: vorenta.tf(X, "Fourier", window=5, threads=0), ValueError, "threads"),
    (lambda: vorenta.tf(X, "Fourier", window=5, iterations=0), ValueError, "iterations"),
    (lambda: vorenta.tf(X, "Fourier", window=5, progress=3), TypeError, "progress"),
    (lambda: vorenta.tf(X, "Fourier", window=5, end=2**40), ValueError, "end"),
    (lambda: vorenta.generate(1, [(1, 0.1)]), ValueError, "n"),
    (lambda: vorenta.generate(100, [(1, np.nan)]), ValueError, "components"),
    (lambda: vorenta.generate(100, [(1, 0.1, 0, 0, 0)]), ValueError, "components"),
    (lambda: vorenta.generate(100, [(1, 0.1)], noise=np.inf), ValueError, "noise"),
    (lambda: vorenta.read_signal("x.txt", columns=[1, 2, 3]), ValueError, "columns"),
    (lambda: vorenta.read_signal("x.txt", decimation=0), ValueError, "decimation"),
    (lambda: vorenta.read_signal(7), TypeError, "path"),
    (lambda: vorenta.analytic(X), TypeError, "x"),
    (lambda: vorenta.fft([[1.0, 2.0]]), ValueError, "x"),
    (lambda: vorenta.read_signal(b"x.txt"), TypeError, "path"),
]


@pytest.mark.parametrize("call, exception, argument", BAD_CALLS,
                         ids=[f"{argument}-{exception.__name__}-{i}" for i, (_, exception, argument) in enumerate(BAD_CALLS)])
def test_bad_arguments_raise_naming_the_argument(call, exception, argument):
    with pytest.raises(exception, match=rf"\b{argument}\b"):
        call()


def test_engine_refusals_raise_error_and_the_module_goes_on():
    with pytest.raises(vorenta.Error, match="Periodogram method problem solving"):
        vorenta.spectrum(np.zeros(100), "Periodogram")
    with pytest.raises(vorenta.Error, match='The moving window of "Symplex" may not exceed 10000 samples'):
        vorenta.tf(np.ones(20), "Symplex", window=10001)
    assert vorenta.spectrum(X, "Periodogram").level_db.max() == 0.0


def test_method_lists_name_every_method_once():
    assert vorenta.methods() == ["Periodogram", "Simplex", "Quasi-Newton", "Prony", "PronyModif", "AR Burg",
                                 "AR Covarience", "Music", "EV"]
    assert vorenta.tf_methods() == ["Fourier", "Wigner-Ville", "Symplex", "Prony Modified", "AR Burg", "AR Covar",
                                    "MUSIC", "WV_MUSIC", "WVS"]
    assert vorenta.spectrum(X, "ar burg").method == "AR Burg"


@pytest.mark.parametrize("name, method", [
    ("AR Covariance", "AR Covarience"), ("ar covar", "AR Covarience"), ("ARCOVARIENCE", "AR Covarience"),
    ("Prony Modified", "PronyModif"), ("  prony  modif ", "PronyModif"), ("arburg", "AR Burg"),
])
def test_spectrum_takes_other_spellings_of_its_methods(name, method):
    assert vorenta.spectrum(X, name, order=2).method == method


@pytest.mark.parametrize("name, method", [
    ("AR Covarience", "AR Covar"), ("AR Covariance", "AR Covar"), ("PronyModif", "Prony Modified"),
    ("prony modified", "Prony Modified"), ("music", "MUSIC"), ("WV_Music", "WV_MUSIC"),
])
def test_tf_takes_the_spectrum_tabs_names_of_its_methods(name, method):
    assert vorenta.tf(X, name, window=16, fft=32).method == method
