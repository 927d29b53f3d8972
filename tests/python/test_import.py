"""read_signal's columns, separators and line numbers: a file is read as asked
or refused, never silently read some other way."""

import numpy as np
import pytest

import vorenta


def write(tmp_path, text, name="data.txt"):
    path = tmp_path / name
    path.write_text(text)
    return path


ONE_COLUMN = "1\n2\n3\n4\n"
TWO_COLUMNS = "1 10\n2 20\n3 30\n4 40\n"


@pytest.mark.parametrize("text, columns, missing", [
    (ONE_COLUMN, (3,), "3"),
    (ONE_COLUMN, (2, 1), "2"),
    (ONE_COLUMN, (0, 1), "0"),
    (TWO_COLUMNS, (3,), "3"),
    (TWO_COLUMNS, (2, 3), "3"),
    (TWO_COLUMNS, (0,), "0"),
    (TWO_COLUMNS, (0, 0), "0"),
    (TWO_COLUMNS, (2, 2), "2"),
], ids=["3 of one", "2,1 of one", "0,1 of one", "3 of two", "2,3 of two", "0 alone", "0,0", "2 twice"])
def test_a_column_the_file_lacks_is_refused_naming_it(tmp_path, text, columns, missing):
    with pytest.raises(ValueError, match=rf"^columns: .*\b{missing}\b"):
        vorenta.read_signal(write(tmp_path, text), columns=columns)


@pytest.mark.parametrize("columns, expected", [
    ((2, 1), [10 + 1j, 20 + 2j, 30 + 3j, 40 + 4j]),
    ((1, 2), [1 + 10j, 2 + 20j, 3 + 30j, 4 + 40j]),
    ((2,), [10, 20, 30, 40]),
    ((0, 2), [10j, 20j, 30j, 40j]),
], ids=["reversed", "in order", "second alone", "imaginary alone"])
def test_columns_are_read_as_asked(tmp_path, columns, expected):
    samples = vorenta.read_signal(write(tmp_path, TWO_COLUMNS), columns=columns, remove_dc=False).samples
    np.testing.assert_array_equal(samples, expected)


@pytest.mark.parametrize("text, separator, columns, expected", [
    ("1,2\n3,4\n", "automatic", None, [1.2, 3.4]),
    ("1,2\n3,4\n", "comma", (1, 2), [1 + 2j, 3 + 4j]),
    ("1,2\n3,4\n", ",", (1, 2), [1 + 2j, 3 + 4j]),
    ("x,y,z\n1,2,3\n4,5,6\n", "automatic", (3, 1), [3 + 1j, 6 + 4j]),
    ("1,5;2,5\n3,5;4,5\n", "automatic", (1, 2), [1.5 + 2.5j, 3.5 + 4.5j]),
    ("1,5;2,5\n3,5;4,5\n", "semicolon", (1, 2), [1.5 + 2.5j, 3.5 + 4.5j]),
    ("1,5\t2,5\n3,5\t4,5\n", "Tab", (2,), [2.5, 4.5]),
], ids=["one comma a decimal", "comma chosen", "comma as character", "commas separate", "semicolons and decimals",
        "semicolon chosen", "tab chosen"])
def test_the_separator_says_what_a_comma_is(tmp_path, text, separator, columns, expected):
    signal = vorenta.read_signal(write(tmp_path, text), columns=columns, remove_dc=False, separator=separator)
    np.testing.assert_array_equal(signal.samples, expected)


def test_a_separator_that_does_not_fit_the_file_is_refused(tmp_path):
    with pytest.raises(vorenta.Error, match="Строка: 1$"):
        vorenta.read_signal(write(tmp_path, "1,2,3\n4,5,6\n"), separator="semicolon")
    with pytest.raises(ValueError, match="separator"):
        vorenta.read_signal(write(tmp_path, "1\n2\n"), separator="pipe")
    with pytest.raises(TypeError, match="separator"):
        vorenta.read_signal(write(tmp_path, "1\n2\n"), separator=None)


@pytest.mark.parametrize("text, line", [
    ("time;value\n\n1;2\n3;4\n\n5;x\n", 6),
    ("1;2\n3;x\n", 2),
    ("x\n1;nan\n2;3\n", 2),
    ("1;2\n3;4\n\n\n5;6;7\n", 5),
], ids=["header and blank lines", "layout line", "first data line", "after blank lines"])
def test_import_messages_name_the_line_as_an_editor_numbers_it(tmp_path, text, line):
    with pytest.raises(vorenta.Error) as raised:
        vorenta.read_signal(write(tmp_path, text, "bad.txt"))
    assert str(raised.value) == f"Неверные данные в файле bad.txt,\nСтрока: {line}"
