"""Runs that share a list or solutions file: real processes started together,
and a lock held by the test itself, so that the waiting can be watched."""
import fcntl
import os
import subprocess
import time

from conftest import base_env, copy_example, process_state, program
from files import read

PROBLEM = ["burma14.dis", "burma14.xy"]
SEEDS = [1, 2]


def batch(seed, *options):
    return [program("opt3"), "--runs", "20000", "--seed", str(seed), "--threads", "2", *options,
            "c.lst", "c.sol", *PROBLEM]


def start(workdir, command):
    return subprocess.Popen(command, cwd=workdir, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, env=base_env())


def files(workdir):
    return read(workdir, "c.lst"), read(workdir, "c.sol")


def prepared(path):
    os.makedirs(path, exist_ok=True)
    for name in PROBLEM:
        copy_example(name, path)
    return path


def one_after_another(workdir, seeds):
    """The files the batches of `seeds` leave when each runs alone, in turn."""
    path = prepared(os.path.join(workdir, "serial-" + "-".join(map(str, seeds))))
    for seed in seeds:
        subprocess.run(batch(seed), cwd=path, stdin=subprocess.DEVNULL, capture_output=True, check=True,
                       env=base_env())
    return files(path)


def test_two_batches_started_together_on_new_files_never_mix_their_lines(workdir):
    together = prepared(os.path.join(workdir, "together"))
    runs = [start(together, batch(seed)) for seed in SEEDS]
    results = [(p.wait(timeout=300), p.stderr.read().decode()) for p in runs]
    ran = [seed for seed, (code, _) in zip(SEEDS, results) if code == 0]
    for code, err in results:
        assert code == 0 or (code == 1 and "c.lst is in use by another run" in err), err
    assert ran, "one of them always runs"
    # Refused at once, or (when the first had ended) appended after it:
    # either way the files are those of whole batches one after another.
    orders = [ran] if len(ran) == 1 else [SEEDS, SEEDS[::-1]]
    assert files(together) in [one_after_another(workdir, order) for order in orders]


def test_with_wait_the_second_batch_follows_the_first(workdir):
    together = prepared(os.path.join(workdir, "together"))
    runs = [start(together, batch(seed, "--wait")) for seed in SEEDS]
    assert [p.wait(timeout=300) for p in runs] == [0, 0]
    assert files(together) in [one_after_another(workdir, order) for order in (SEEDS, SEEDS[::-1])]


def waiting_for_a_lock(pid):
    state = process_state(pid)
    return state is not None and state[0] == "S" and "lock" in state[1]


def test_a_held_list_file_is_refused_at_once_or_waited_for(workdir):
    prepared(workdir)
    with open(os.path.join(workdir, "c.lst"), "wb") as f:
        f.write(b"earlier run\r\n")
    holder = open(os.path.join(workdir, "c.lst"), "rb")
    fcntl.flock(holder, fcntl.LOCK_EX)

    refused = subprocess.run(batch(1), cwd=workdir, stdin=subprocess.DEVNULL, capture_output=True, env=base_env())
    assert refused.returncode == 1
    assert refused.stderr.decode() == "The list file c.lst is in use by another run\n"
    assert read(workdir, "c.lst") == b"earlier run\r\n" and not os.path.exists(os.path.join(workdir, "c.sol"))

    waiting = start(workdir, batch(1, "--wait"))
    deadline = time.monotonic() + 60
    while not waiting_for_a_lock(waiting.pid):
        assert waiting.poll() is None and time.monotonic() < deadline, "it should wait for the lock"
        time.sleep(0.01)
    assert read(workdir, "c.lst") == b"earlier run\r\n", "nothing is written while it waits"
    holder.close()
    assert waiting.wait(timeout=300) == 0
    listed = read(workdir, "c.lst")
    assert listed.startswith(b"earlier run\r\n Local optimization") and b"Shortest cycle: " in listed
