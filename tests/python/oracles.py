"""Independent NumPy computations the module's results are checked against
(the benchmark times the module beside them too)."""

import numpy as np


def numpy_burg(x, order):
    """Burg's recursion for complex data: the filter (1, a_1, ..., a_p)."""
    forward = np.array(x, dtype=complex)
    backward = forward.copy()
    a = np.array([1.0 + 0j])
    for _ in range(order):
        f, b = forward[1:], backward[:-1]
        k = -2.0 * np.vdot(b, f) / (np.vdot(f, f).real + np.vdot(b, b).real)
        a = np.concatenate([a, [0]]) + k * np.conj(np.concatenate([a, [0]])[::-1])
        forward, backward = f + k * b, b + np.conj(k) * f
    return a
