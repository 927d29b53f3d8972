"""The docstrings say what the functions do: every argument is described, and
the statements checked here hold."""

import inspect
import re

import numpy as np
import pytest

import vorenta

# The functions whose docstrings hold a table of their arguments.
FUNCTIONS = [vorenta.read_signal, vorenta.generate, vorenta.spectrum, vorenta.tf, vorenta.ridge,
             vorenta.harmonic_fit]


@pytest.mark.parametrize("function", FUNCTIONS, ids=lambda f: f.__name__)
def test_every_argument_is_described(function):
    # An argument's description starts a line with its name ("start, end" for two).
    described = set()
    for line in inspect.getdoc(function).splitlines():
        names = re.match(r"([a-z_]+(?:, [a-z_]+)*)\s", line)
        if names:
            described.update(names.group(1).split(", "))
    for name in inspect.signature(function).parameters:
        assert name in described, f"{function.__name__}({name}) has no description"


def test_decimation_averages_blocks_as_its_docstring_says(tmp_path):
    assert "average" in inspect.getdoc(vorenta.read_signal)
    path = tmp_path / "rows.txt"
    path.write_text("".join(f"{k * k}\n" for k in range(7)))
    samples = vorenta.read_signal(path, decimation=3, remove_dc=False).samples
    np.testing.assert_array_equal(samples, [(0 + 1 + 4) / 3, (9 + 16 + 25) / 3])


def test_relative_error_is_the_ratio_of_energies_its_docstring_gives():
    assert "sum|x - model|**2 / sum|x|**2" in inspect.getdoc(vorenta.SpectrumResult)
    x = vorenta.generate(300, [(1.0, 0.1), (0.3, -0.2)], noise=0.2, seed=4)
    result = vorenta.spectrum(x, "Prony", order=2)
    model = result.model[:x.size]
    assert result.relative_error == pytest.approx(np.sum(np.abs(x - model) ** 2) / np.sum(np.abs(x) ** 2), rel=1e-9)


def test_threads_takes_effect_as_its_docstring_says():
    doc = inspect.getdoc(vorenta.tf)
    assert "does not depend on it" in doc and "until then" not in doc
    x = vorenta.generate(400, [(1.0, 0.1)], noise=0.1, seed=5)
    one = vorenta.tf(x, "AR Burg", window=40, fft=128, threads=1).power
    np.testing.assert_array_equal(vorenta.tf(x, "AR Burg", window=40, fft=128, threads=3).power, one)
