"""A spectrum() call does not depend on the calls before it, unless asked to
go on from the previous fit."""

import numpy as np
import pytest

import vorenta


@pytest.fixture(scope="module")
def two_tones():
    return vorenta.generate(1000, [(1.0, 0.1, 0.0, 0.0), (0.5, -0.23, 1.0, 0.0)], noise=0.05, seed=3)


def converged_error(x):
    """The quasi-Newton fit from the periodogram peaks finds both tones; it
    leaves its frequencies for a warm start."""
    fit = vorenta.spectrum(x, "Quasi-Newton", order=2)
    assert fit.relative_error < 0.01
    return fit.relative_error


def test_a_warm_start_goes_on_from_the_previous_fit(two_tones):
    error = converged_error(two_tones)
    warm = vorenta.spectrum(two_tones, "Simplex", order=2, warm_start=True)
    assert warm.relative_error <= error * (1 + 1e-9)


def test_a_cold_start_is_that_of_a_fresh_program_whatever_ran_before(two_tones):
    # One simplex pass from the small start frequencies of a fresh program
    # rarely reaches the tones (about 2 starts in 100; its error stays near
    # 0.2 or above otherwise); from the previous fit's frequencies it would
    # stay at the converged error every time.
    errors = []
    for _ in range(3):
        error = converged_error(two_tones)
        errors.append(vorenta.spectrum(two_tones, "Simplex", order=2).relative_error / error)
    assert max(errors) > 10
    error = converged_error(two_tones)
    assert vorenta.spectrum(two_tones, "Simplex", order=2, seed=5).relative_error > 10 * error


def test_a_seed_repeats_the_fit_whatever_ran_between(two_tones):
    first = vorenta.spectrum(two_tones, "Simplex", order=2, seed=11)
    converged_error(two_tones)
    again = vorenta.spectrum(two_tones, "Simplex", order=2, seed=11)
    np.testing.assert_array_equal(again.components.frequency, first.components.frequency)
