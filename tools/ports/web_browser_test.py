#!/usr/bin/python3
"""The gallery's pages in Debian's headless Chromium.

tools/ports/web_browser_test.py SITE REFERENCE SAMPLE
  SITE       the built gallery (build-web/web)
  REFERENCE  NAME/frame-NNNNNN.png: each program run headless with no input
  SAMPLE     a 128x128 bitmap for heightwire's file picker

For each page (the programs and the examples): it loads without console
errors or warnings, it shows every file of the program's folder as it is
(main.cpp open), its first frames on the canvas are the program's own (the
canvas matches one of the headless frames), a held key (or the painting
mouse) changes the picture where the program has such a control while
waiting changes it less, and Escape ends the program with exit code 0 and
gives the pointer back. Then, page by page: started paused, each frame
stepped and each frame slowed to a half and a quarter is the headless frame
of its number; on a 390x844 touch screen the on-screen keys drive tanks and
heightedit and a finger paints in isoedit; key repeats scroll isoedit; a
blocked wasm download shows an error with a retry that works; a slow line
shows the download percentage. Prints frames per second of each program.

Then the input example's page with scripted game pads (navigator.getGamepads
replaced before the page loads) and typed text: at each step, a pad plugged
in with buttons held and its sticks and triggers moved (one stick inside the
dead zone), unplugged, and another plugged in that takes the freed number,
the canvas is exactly a frame of the same build run headless with
tools/ports/input-pads.script.
"""
import functools
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import traceback

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

# Every page of web/gallery.json is checked, in its order. What a page must
# show beyond loading, drawing and ending (a page not named here: exact):
#   hold      a key held for a second that moves the picture
#   press     a key pressed once that moves the picture
#   paint     the left button dragged over the map paints it
#   exact     with no input the canvas is one headless frame pixel for pixel
#             (the page gives the headless seed); otherwise the share of
#             pixels that a part following the real clock may change (the
#             frame counter, exhaust smoke puffed every so many milliseconds)
#   pick      the program starts with a message box and a file picker
#   lock      a click on the picture locks the pointer
#   full      Alt+Enter puts the picture full screen and back
#   events    the program draws only when an event comes (no frame to step)
CASES = {
    'isomap': dict(hold=Keys.ARROW_RIGHT, exact=True),
    'isoedit': dict(paint=True, exact=True, events=True),
    'tanks': dict(hold=Keys.ARROW_UP, pixels=0.02, lock=True),
    'bumpcube': dict(pixels=0.005, full=True),
    'heightwire': dict(pick=True, hold=Keys.ARROW_DOWN, exact=True),
    'heightedit': dict(press=Keys.ARROW_RIGHT, exact=True),
    'template': dict(hold=Keys.ARROW_RIGHT, exact=True),
}


def case_of(name):
    return CASES.get(name, dict(exact=True))


REFERENCE_FRAMES = 180
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# The frames of tools/ports/input-pads.script, which web.sh runs as REFERENCE/input-pads.
PAD_REFERENCE_FRAMES = 9

# Before any of the page's scripts: the browser's game pads are the test's.
FAKE_GAMEPADS = r"""
window.__pads = [];
Object.defineProperty(navigator, 'getGamepads', { value: function () { return window.__pads.slice(); }, configurable: true });
// A pad in the standard mapping at the browser's index: the button numbers held, four axes, two trigger values.
window.__plug = function (index, held, axes, triggers) {
  const buttons = [];
  for (let i = 0; i < 17; ++i) buttons.push({ pressed: held.indexOf(i) >= 0, value: held.indexOf(i) >= 0 ? 1 : 0 });
  buttons[6] = { pressed: triggers[0] > 0.5, value: triggers[0] };
  buttons[7] = { pressed: triggers[1] > 0.5, value: triggers[1] };
  window.__pads[index] = { index: index, id: 'scripted pad', connected: true, mapping: 'standard',
    axes: axes, buttons: buttons, timestamp: performance.now() };
};
window.__unplug = function (index) { window.__pads[index] = null; };
"""

# In the page: snapshots of the canvas kept by name, rows compared there.
PAGE_HELPERS = r"""
window.__snaps = window.__snaps || {};
// Read through a copy, so that the page's own canvas is never read back.
window.__readable = function (w, h) {
  return new OffscreenCanvas(w, h).getContext('2d', { willReadFrequently: true });
};
window.__snap = function (name) {
  const c = document.getElementById('canvas');
  const copy = window.__readable(c.width, c.height);
  copy.drawImage(c, 0, 0);
  window.__snaps[name] = { w: c.width, h: c.height, data: copy.getImageData(0, 0, c.width, c.height).data,
    frames: window.atelier ? window.atelier.frames : 0 };
};
// Rows of two snapshots (or pixel arrays of one size) that differ.
// FNV-1a of a picture's red, green and blue bytes.
window.__hash = function (data) {
  let h = 0x811c9dc5;
  for (let i = 0; i < data.length; i += 4)
    for (let k = 0; k < 3; ++k) h = Math.imul(h ^ data[i + k], 0x01000193) >>> 0;
  return h;
};
// From now on the hash of every frame presented, by its number.
window.__hashEveryFrame = function () {
  window.__frameHashes = {};
  const present = Module.onFramePresented;
  Module.onFramePresented = function () {
    present();
    const c = document.getElementById('canvas');
    const copy = window.__readable(c.width, c.height);
    copy.drawImage(c, 0, 0);
    window.__frameHashes[window.atelier.frames] = window.__hash(copy.getImageData(0, 0, c.width, c.height).data);
  };
};
window.__rowsDiffer = function (a, b, w, h, from, to) {
  let n = 0;
  const stride = w * 4;
  for (let y = from || 0; y < (to || h); ++y) {
    const o = y * stride;
    for (let x = 0; x < stride; ++x)
      if (a[o + x] !== b[o + x]) { ++n; break; }
  }
  return n;
};
"""

# The frames whose hashes were kept against the headless frames of the same numbers.
COMPARE_HASHES = r"""
const [name, done] = [arguments[0], arguments[arguments.length - 1]];
(async function () {
  const differ = [];
  for (const f of Object.keys(window.__frameHashes)) {
    const url = '/reference/' + name + '/frame-' + String(f).padStart(6, '0') + '.png';
    const reply = await fetch(url);
    if (!reply.ok) { done({ error: 'no headless frame ' + f }); return; }
    const bitmap = await createImageBitmap(await reply.blob(), { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const ctx = window.__readable(bitmap.width, bitmap.height);
    ctx.drawImage(bitmap, 0, 0);
    if (window.__hash(ctx.getImageData(0, 0, bitmap.width, bitmap.height).data) !== window.__frameHashes[f]) differ.push(Number(f));
  }
  done({ frames: Object.keys(window.__frameHashes).map(Number), differ: differ });
})().catch(function (e) { done({ error: String(e) }); });
"""

COMPARE_WITH_REFERENCE = r"""
const [name, count, snapName, only] = arguments;
const done = arguments[arguments.length - 1];
const snap = window.__snaps[snapName];
let best = { frame: 0, differ: snap.h, pixels: -1 };
(async function () {
  const ctx = window.__readable(snap.w, snap.h);
  // The picture shown is that of the last frame presented, or of one just
  // after; or the one frame asked for.
  const last = only ? only : Math.min(count, snap.frames + 3);
  for (let f = only ? only : 1; f <= last; ++f) {
    const url = '/reference/' + name + '/frame-' + String(f).padStart(6, '0') + '.png';
    const reply = await fetch(url);
    if (!reply.ok) break;
    const bitmap = await createImageBitmap(await reply.blob(),
      { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    if (bitmap.width !== snap.w || bitmap.height !== snap.h) { done({ error: 'size ' + bitmap.width + 'x' + bitmap.height }); return; }
    ctx.drawImage(bitmap, 0, 0);
    const data = ctx.getImageData(0, 0, snap.w, snap.h).data;
    let pixels = 0;
    for (let i = 0; i < data.length; i += 4)
      if (data[i] !== snap.data[i] || data[i + 1] !== snap.data[i + 1] || data[i + 2] !== snap.data[i + 2]) ++pixels;
    if (best.pixels < 0 || pixels < best.pixels)
      best = { frame: f, differ: window.__rowsDiffer(snap.data, data, snap.w, snap.h), pixels: pixels };
    if (pixels === 0) break;
  }
  best.rows = snap.h;
  best.width = snap.w;
  done(best);
})().catch(function (e) { done({ error: String(e) }); });
"""


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(root):
    handler = functools.partial(QuietHandler, directory=root)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    for flag in ('--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update', '--disable-sync',
                 '--user-data-dir=' + profile, '--window-size=1280,1100'):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument('--no-sandbox')
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)
    # A loaded machine decodes the reference frames slowly.
    driver.set_script_timeout(120)
    return driver


def wait_for(what, condition, timeout=30):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError('timed out waiting for ' + what)


def frames(driver):
    return driver.execute_script('return window.atelier ? window.atelier.frames : 0')


def rows_between(driver, a, b, band=(0, 1)):
    """Rows that differ between two snapshots, within a band of the height (fractions)."""
    return driver.execute_script(
        'const a = window.__snaps[arguments[0]], b = window.__snaps[arguments[1]];'
        'return window.__rowsDiffer(a.data, b.data, a.w, a.h, Math.floor(arguments[2] * a.h), Math.floor(arguments[3] * a.h));',
        a, b, band[0], band[1])


def canvas_point(driver, fx, fy):
    """Offsets from the canvas element's centre of the back-buffer point at fractions fx, fy."""
    box = driver.execute_script(
        'const c = document.getElementById("canvas"); const r = c.getBoundingClientRect();'
        'const s = Math.min(r.width / c.width, r.height / c.height);'
        'return [c.width * s, c.height * s];')
    return int((fx - 0.5) * box[0]), int((fy - 0.5) * box[1])


def pick_file(driver, sample):
    box = wait_for('the message box', lambda: driver.find_elements(By.CSS_SELECTOR, 'dialog.atelier-dialog'))[0]
    assert box.find_element(By.TAG_NAME, 'h2').text == 'ATTENTION', box.text
    time.sleep(0.3)
    assert frames(driver) == 0, 'the program went on before the message box was answered'
    box.find_element(By.TAG_NAME, 'button').click()
    picker = wait_for('the file picker', lambda: driver.find_elements(By.CSS_SELECTOR, 'input.atelier-file'))[0]
    picker.send_keys(sample)


def gallery():
    with open(os.path.join(ROOT, 'web/gallery.json'), encoding='utf-8') as f:
        return {p['name']: p for p in json.load(f)}


def program_folders():
    """NAME: folder of every program, as ./run finds them."""
    out = subprocess.run(['bash', os.path.join(ROOT, 'tools/program-folders.sh')], check=True,
                         capture_output=True, text=True).stdout
    return dict(line.split(' ', 1) for line in out.splitlines())


def check_sources(driver, name, figures):
    """Every file of the program's folder is on the page as it is, main.cpp first and open."""
    folder = os.path.join(ROOT, program_folders()[name])
    shown = wait_for('the code', lambda: driver.execute_script(
        'const files = document.querySelectorAll("#source details.source-file");'
        'return files.length ? Array.from(files, function (d) { const code = d.querySelector("pre code");'
        '  return [d.querySelector("summary code").textContent, code ? code.textContent : null, d.open,'
        '    code ? code.getBoundingClientRect().height : 0]; }) : null;'), timeout=10)
    expected = sorted(f for f in os.listdir(folder) if re.search(r'\.(cpp|h)$', f))
    assert shown[0][0] == 'main.cpp' and shown[0][2] and shown[0][3] > 100, 'main.cpp is not shown first: %r' % shown[0][:1]
    assert sorted(f[0] for f in shown) == expected, 'files shown %r, in the folder %r' % ([f[0] for f in shown], expected)
    for file, text, _, _ in shown:
        if text is not None:
            with open(os.path.join(folder, file), encoding='utf-8') as f:
                assert text == f.read(), file + ' on the page is not the file'
    link = driver.execute_script('return document.querySelector("#source a.repo-path").getAttribute("href")')
    assert link == 'src/' + program_folders()[name] + '/main.cpp', link
    figures['source'] = '%d files shown' % len(shown)


def check_program(driver, base, name, case, sample, figures):
    driver.get_log('browser')  # what an earlier page left
    driver.get(base + '/site/play.html?' + name + '&ATELIER_SEED=1')
    driver.execute_script(PAGE_HELPERS)
    if case.get('pick'):
        pick_file(driver, sample)
    canvas = driver.find_element(By.ID, 'canvas')
    if case.get('paint'):
        # A program that redraws on events only: one pointer move draws it.
        ActionChains(driver).move_to_element_with_offset(canvas, *canvas_point(driver, 0.0, 0.0)).perform()
    wait_for(name + "'s first frames", lambda: frames(driver) >= 1)
    driver.execute_script('window.__snap("first")')
    # The tab's title: the English one, then the program's own where it gives one.
    title, own = driver.title, driver.find_element(By.ID, 'own-title').text
    assert title.startswith(gallery()[name]['title'] + ' \u2014 '), 'the tab title is ' + title
    assert not own or title.endswith(own), 'the tab title %r lacks the program\'s own %r' % (title, own)

    best = driver.execute_async_script(COMPARE_WITH_REFERENCE, name, REFERENCE_FRAMES, 'first', 0)
    assert 'error' not in best, best
    assert best['frame'] > 0, 'no headless frame of %s to compare with' % name
    share = best['pixels'] / (best['rows'] * best['width'])
    figures['match'] = 'frame %d, %d rows and %d pixels (%.2f%%) differ' % (
        best['frame'], best['differ'], best['pixels'], 100 * share)
    if case.get('exact'):
        assert best['differ'] == 0, 'the canvas is no headless frame: ' + figures['match']
    else:
        assert share <= case['pixels'], 'the canvas is too far from every headless frame: ' + figures['match']

    start_frames, start = frames(driver), time.monotonic()
    time.sleep(2)
    figures['fps'] = (frames(driver) - start_frames) / (time.monotonic() - start)

    if case.get('hold') or case.get('press'):
        canvas.click()
        time.sleep(0.3)
        driver.execute_script('window.__snap("before")')
        time.sleep(1)
        driver.execute_script('window.__snap("idle")')
        chain = ActionChains(driver).key_down(case.get('hold') or case['press'])
        chain.pause(1 if case.get('hold') else 0.1).key_up(case.get('hold') or case['press']).perform()
        time.sleep(0.5)
        driver.execute_script('window.__snap("after")')
        idle, moved = rows_between(driver, 'before', 'idle'), rows_between(driver, 'idle', 'after')
        figures['key'] = '%d rows changed by the key, %d by waiting' % (moved, idle)
        assert moved > idle and moved > 0, 'the key did not change the picture: ' + figures['key']
        assert driver.execute_script('return window.scrollX + window.scrollY') == 0, 'the page scrolled'

    if case.get('lock'):
        ActionChains(driver).move_to_element(canvas).click().perform()
        wait_for('the pointer lock', lambda: driver.execute_script(
            'return document.pointerLockElement === document.getElementById("canvas")'), timeout=5)

    if case.get('full'):
        def alt_enter():
            ActionChains(driver).key_down(Keys.ALT).key_down(Keys.ENTER).key_up(Keys.ENTER).key_up(Keys.ALT).perform()
        alt_enter()
        wait_for('full screen', lambda: driver.execute_script(
            'return document.fullscreenElement && document.fullscreenElement.id === "stage"'), timeout=5)
        alt_enter()
        wait_for('the end of full screen', lambda: driver.execute_script('return !document.fullscreenElement'),
                 timeout=5)
        # Left full screen when the program ends, below.
        alt_enter()
        wait_for('full screen again', lambda: driver.execute_script('return !!document.fullscreenElement'), timeout=5)

    if case.get('paint'):
        here = canvas_point(driver, 0.35, 0.4)
        ActionChains(driver).move_to_element_with_offset(canvas, *here).pause(0.3).perform()
        driver.execute_script('window.__snap("before")')
        away = canvas_point(driver, 0.45, 0.45)
        ActionChains(driver).move_to_element_with_offset(canvas, *away).pause(0.2) \
            .move_to_element_with_offset(canvas, *here).pause(0.3).perform()
        driver.execute_script('window.__snap("idle")')
        ActionChains(driver).click_and_hold().move_to_element_with_offset(canvas, *away).pause(0.2) \
            .release().move_to_element_with_offset(canvas, *here).pause(0.3).perform()
        driver.execute_script('window.__snap("after")')
        idle, painted = rows_between(driver, 'before', 'idle'), rows_between(driver, 'idle', 'after')
        figures['paint'] = '%d rows painted, %d changed by moving alone' % (painted, idle)
        assert idle == 0 and painted > 0, 'the mouse did not paint: ' + figures['paint']
        # With no event the program waits: no frame is drawn.
        waiting = frames(driver)
        time.sleep(1)
        assert frames(driver) == waiting, 'frames went on with no event'

    # An instant tap: down and up inside one frame must still end the program.
    ActionChains(driver).key_down(Keys.ESCAPE).key_up(Keys.ESCAPE).perform()
    code = wait_for('the end of ' + name, lambda: driver.execute_script(
        'return window.atelier.exitCode === null ? null : [window.atelier.exitCode]'), timeout=10)
    assert code == [0], 'exit code %r' % code
    given_back = driver.execute_script(
        'const c = document.getElementById("canvas");'
        'return [document.pointerLockElement === null, !document.fullscreenElement, getComputedStyle(c).cursor,'
        ' document.getElementById("retry").hidden];')
    assert given_back[:2] == [True, True] and given_back[2] != 'none', \
        'the pointer, full screen or the cursor was kept: %r' % given_back
    assert not given_back[3], 'no way to play again once ended'
    check_sources(driver, name, figures)

    problems = [e['message'] for e in driver.get_log('browser') if e['level'] in ('SEVERE', 'WARNING')]
    assert not problems, 'console: ' + '; '.join(problems)


def check_pads(driver, base, name, case, sample, figures):
    """The input example with scripted game pads and typed text, against its headless run."""
    driver.get_log('browser')
    driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': FAKE_GAMEPADS})
    driver.get(base + '/site/play.html?input&ATELIER_SEED=1')
    driver.execute_script(PAGE_HELPERS)
    wait_for("input's first frames", lambda: frames(driver) >= 1)
    driver.execute_script('document.getElementById("canvas").focus()')

    def matches(step, frame_wanted):
        time.sleep(0.5)
        driver.execute_script('window.__snap("first")')
        best = driver.execute_async_script(COMPARE_WITH_REFERENCE, 'input-pads', PAD_REFERENCE_FRAMES, 'first', 0)
        assert 'error' not in best, best
        figures[step] = 'frame %d, %d rows differ' % (best['frame'], best['differ'])
        assert best['differ'] == 0, step + ': the canvas is no headless frame: ' + figures[step]
        assert best['frame'] in frame_wanted, step + ': the canvas is the wrong frame: ' + figures[step]

    ActionChains(driver).send_keys('a\u00e9').perform()
    driver.execute_script('window.__plug(0, [0, 4], [0.1, 0.1, 0.6, 0], [0.05, 1.0])')
    matches('plugged', (3,))
    driver.execute_script('window.__unplug(0)')
    matches('unplugged', (4, 5, 6))
    driver.execute_script('window.__plug(1, [3], [-1, 0, 0, 0], [0, 0])')
    matches('plugged again', (8, 9))

    ActionChains(driver).key_down(Keys.ESCAPE).key_up(Keys.ESCAPE).perform()
    code = wait_for('the end of input', lambda: driver.execute_script(
        'return window.atelier.exitCode === null ? null : [window.atelier.exitCode]'), timeout=10)
    assert code == [0], 'exit code %r' % code
    problems = [e['message'] for e in driver.get_log('browser') if e['level'] in ('SEVERE', 'WARNING')]
    assert not problems, 'console: ' + '; '.join(problems)


def console_problems(driver, expected=()):
    return [e['message'] for e in driver.get_log('browser')
            if e['level'] in ('SEVERE', 'WARNING') and not any(x in e['message'] for x in expected)]


def reset_browser(driver):
    """What a check changed in the browser goes back: the screen, touch, the network."""
    for command, args in (('Emulation.clearDeviceMetricsOverride', {}),
                          ('Emulation.setTouchEmulationEnabled', {'enabled': False}),
                          ('Network.emulateNetworkConditions', {'offline': False, 'latency': 0,
                                                                'downloadThroughput': -1, 'uploadThroughput': -1}),
                          ('Network.setBlockedURLs', {'urls': []}),
                          ('Network.setCacheDisabled', {'cacheDisabled': False})):
        try:
            driver.execute_cdp_cmd(command, args)
        except Exception:
            pass
    driver.get('about:blank')
    driver.get_log('browser')


def open_page(driver, base, name, case, sample, extra=''):
    driver.get_log('browser')
    driver.get(base + '/site/play.html?' + name + '&ATELIER_SEED=1' + extra)
    driver.execute_script(PAGE_HELPERS)
    if case.get('pick'):
        pick_file(driver, sample)


def same_as_headless(driver, name, snap, frame):
    best = driver.execute_async_script(COMPARE_WITH_REFERENCE, name, REFERENCE_FRAMES, snap, frame)
    assert 'error' not in best, best
    return best['frame'] == frame and best['pixels'] == 0


def settled_frames(driver):
    """The frame count once it stops moving (a pause lets the frame in hand finish)."""
    last = -1
    while True:
        time.sleep(0.25)
        now = frames(driver)
        if now == last:
            return now
        last = now


def check_paced(driver, base, name, case, sample, figures):
    """Started paused, every frame stepped or slowed is the headless frame of its number."""
    open_page(driver, base, name, case, sample, '&paused')
    if case.get('events'):
        # A program that waits for events draws its first frame, then nothing to step.
        wait_for('the first frame', lambda: frames(driver) >= 1)
    assert settled_frames(driver) == 1, 'a paused program went past its first frame'
    driver.execute_script('window.__snap("f")')
    assert same_as_headless(driver, name, 'f', 1), 'the first frame, paused, is not headless frame 1'
    checked = [1]
    if not case.get('events'):
        # The buttons are pressed from the page, so that no pointer moves over
        # the picture (the input example shows where it is).
        press = lambda css: driver.execute_script('document.querySelector(arguments[0]).click()', css)
        for _ in range(3):
            press('#step')
            n = settled_frames(driver)
            assert n == checked[-1] + 1, 'one step went from frame %d to %d' % (checked[-1], n)
            driver.execute_script('window.__snap("f")')
            assert same_as_headless(driver, name, 'f', n), 'stepped frame %d is not headless frame %d' % (n, n)
            checked.append(n)
        # F9 steps too, and reaches no program.
        ActionChains(driver).send_keys(Keys.F9).perform()
        n = settled_frames(driver)
        assert n == checked[-1] + 1, 'F9 went from frame %d to %d' % (checked[-1], n)
        driver.execute_script('window.__snap("f")')
        assert same_as_headless(driver, name, 'f', n), 'frame %d after F9 is not headless frame %d' % (n, n)
        checked.append(n)
        # Half speed from the buttons, then a quarter from the keys: F4 to the next
        # speed, F8 to go on and to pause again.
        keys = lambda k: ActionChains(driver).send_keys(k).perform()
        for speed, choose, go_on in (('1/2', lambda: press('[data-speed="0.5"]'), lambda: press('#pause')),
                                     ('1/4', lambda: keys(Keys.F4), lambda: keys(Keys.F8))):
            choose()
            chosen = driver.execute_script('return document.querySelector(\'[aria-checked="true"]\').dataset.speed')
            assert chosen == {'1/2': '0.5', '1/4': '0.25'}[speed], 'the speed shown is ' + chosen
            driver.execute_script('window.__hashEveryFrame()')
            go_on()
            time.sleep(0.6)
            go_on()  # pause again
            n = settled_frames(driver)
            assert n > checked[-1] + 1, 'too few frames at %s speed' % speed
            assert n < REFERENCE_FRAMES, 'more frames than the headless run has'
            result = driver.execute_async_script(COMPARE_HASHES, name)
            assert 'error' not in result, result
            assert sorted(result['frames']) == list(range(checked[-1] + 1, n + 1)), result
            assert not result['differ'], 'frames %r at %s speed are not the headless ones' % (result['differ'], speed)
            checked.append(n)
        shown = driver.execute_script('return document.getElementById("frame").textContent')
        assert shown == str(checked[-1]), 'the frame counter shows %r at frame %d' % (shown, checked[-1])
    figures['paced'] = 'frames 1 to %d each the headless one (paused at %s)' % (checked[-1], ', '.join(map(str, checked)))
    problems = console_problems(driver)
    assert not problems, 'console: ' + '; '.join(problems)


def touch(driver, kind, points):
    driver.execute_cdp_cmd('Input.dispatchTouchEvent', {
        'type': kind, 'touchPoints': [{'x': x, 'y': y} for x, y in points]})


def centre(driver, css):
    return driver.execute_script(
        'const r = document.querySelector(arguments[0]).getBoundingClientRect();'
        'return [r.left + r.width / 2, r.top + r.height / 2];', css)


def check_touch(driver, base, name, case, sample, figures):
    """On a 390x844 touch screen: the page fits, the on-screen keys or a finger drive the program."""
    driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                           {'width': 390, 'height': 844, 'deviceScaleFactor': 2, 'mobile': True})
    driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})
    open_page(driver, base, name, case, sample)
    if case.get('events'):
        touch(driver, 'touchStart', [centre(driver, '#canvas')])
        touch(driver, 'touchEnd', [])
    wait_for('the first frames', lambda: frames(driver) >= 1)
    width = driver.execute_script('return [document.documentElement.scrollWidth, window.innerWidth]')
    assert width[0] <= 390 and width[1] == 390, 'the page is %r wide on a 390-pixel screen' % width
    labels = driver.execute_script(
        'const keys = document.getElementById("keys"); return keys.hidden ? null :'
        ' Array.from(keys.querySelectorAll("button"), function (b) { return b.getAttribute("aria-label"); });')
    assert labels and all(labels), 'no labelled on-screen keys on a touch screen: %r' % labels
    time.sleep(0.5)
    driver.execute_script('window.__snap("before")')
    time.sleep(0.8)
    driver.execute_script('window.__snap("idle")')
    if name == 'isoedit':
        # A finger slid over the map paints it, as the mouse does: the band of
        # rows where it started changes, though the cursor has left it.
        box = driver.execute_script(
            'const c = document.getElementById("canvas"), r = c.getBoundingClientRect();'
            'const s = Math.min(r.width / c.width, r.height / c.height);'
            'return [r.left + (r.width - c.width * s) / 2, r.top + (r.height - c.height * s) / 2, c.width * s, c.height * s];')
        at = lambda fx, fy: (box[0] + fx * box[2], box[1] + fy * box[3])
        touch(driver, 'touchStart', [at(0.3, 0.2)])
        for i in range(1, 11):
            touch(driver, 'touchMove', [at(0.3 + 0.02 * i, 0.2 + 0.025 * i)])
            time.sleep(0.05)
        touch(driver, 'touchEnd', [])
        held = []
    else:
        key = {'tanks': 'ArrowUp', 'heightedit': 'ArrowRight'}[name]
        x, y = centre(driver, '#keys .key-' + key)
        touch(driver, 'touchStart', [(x, y)])
        time.sleep(1 if name == 'tanks' else 0.2)
        held = driver.execute_script('return [window.scrollX, window.scrollY, window.visualViewport.scale]')
        touch(driver, 'touchEnd', [])
        if name == 'heightedit':
            # Keypad + held on its key raises the point chosen.
            x, y = centre(driver, '#keys .key-NumpadAdd')
            touch(driver, 'touchStart', [(x, y)])
            time.sleep(0.5)
            touch(driver, 'touchEnd', [])
    time.sleep(0.5)
    driver.execute_script('window.__snap("after")')
    band = (0.15, 0.3) if name == 'isoedit' else (0, 1)
    idle, moved = rows_between(driver, 'before', 'idle', band), rows_between(driver, 'idle', 'after', band)
    figures['touch'] = '%d rows changed by touch, %d by waiting' % (moved, idle)
    assert moved > idle and moved > 0, 'touch did not change the picture: ' + figures['touch']
    if held:
        assert held == [0, 0, 1], 'the page scrolled or zoomed while a key was held: %r' % held
    problems = console_problems(driver)
    assert not problems, 'console: ' + '; '.join(problems)


def key_event(driver, kind, repeat=False):
    driver.execute_cdp_cmd('Input.dispatchKeyEvent', {
        'type': kind, 'key': 'ArrowRight', 'code': 'ArrowRight', 'windowsVirtualKeyCode': 39,
        'nativeVirtualKeyCode': 39, 'autoRepeat': repeat})


def check_repeats(driver, base, name, case, sample, figures):
    """A held arrow scrolls isoedit on each repeat of the key, as on the desktop."""
    open_page(driver, base, name, case, sample)
    canvas = driver.find_element(By.ID, 'canvas')
    ActionChains(driver).move_to_element(canvas).perform()
    wait_for('the first frame', lambda: frames(driver) >= 1)
    canvas.click()
    start = settled_frames(driver)
    driver.execute_script('window.__snap("before")')
    key_event(driver, 'rawKeyDown')
    time.sleep(0.1)
    key_event(driver, 'keyUp')
    once = settled_frames(driver)
    driver.execute_script('window.__snap("once")')
    key_event(driver, 'rawKeyDown')
    for _ in range(10):
        time.sleep(0.05)
        key_event(driver, 'rawKeyDown', repeat=True)
    key_event(driver, 'keyUp')
    held = settled_frames(driver)
    driver.execute_script('window.__snap("held")')
    figures['repeats'] = '%d frames for a press, %d for a press and 10 repeats' % (once - start, held - once)
    assert held - once >= once - start + 10, 'the repeats drew no frames: ' + figures['repeats']
    assert rows_between(driver, 'once', 'held') > 0, 'the repeats did not scroll the map'
    problems = console_problems(driver)
    assert not problems, 'console: ' + '; '.join(problems)


def check_blocked(driver, base, name, case, sample, figures):
    """A wasm download that fails shows why, with a retry that starts the program once it can."""
    driver.execute_cdp_cmd('Network.enable', {})
    # From the network, not from the files that the earlier pages left in the cache.
    driver.execute_cdp_cmd('Network.setCacheDisabled', {'cacheDisabled': True})
    driver.execute_cdp_cmd('Network.setBlockedURLs', {'urls': ['*.wasm']})
    open_page(driver, base, name, case, sample)
    retry = wait_for('the error', lambda: [b for b in driver.find_elements(By.ID, 'retry') if b.is_displayed()])[0]
    message = driver.find_element(By.ID, 'status').text
    figures['blocked'] = message
    assert name + '.wasm' in message, 'the message names no file: ' + message
    assert frames(driver) == 0
    driver.execute_cdp_cmd('Network.setBlockedURLs', {'urls': []})
    retry.click()
    driver.execute_script(PAGE_HELPERS)
    wait_for('the frames after the retry', lambda: frames(driver) >= 1)
    problems = console_problems(driver, expected=('ERR_BLOCKED_BY_CLIENT',))
    assert not problems, 'console: ' + '; '.join(problems)


def check_throttled(driver, base, name, case, sample, figures):
    """On a slow line the page shows the share downloaded, rising to 100%."""
    driver.execute_cdp_cmd('Network.enable', {})
    # From the network, not from the files that the earlier pages left in the cache.
    driver.execute_cdp_cmd('Network.setCacheDisabled', {'cacheDisabled': True})
    driver.execute_cdp_cmd('Network.emulateNetworkConditions', {
        'offline': False, 'latency': 40, 'downloadThroughput': 400 * 1024, 'uploadThroughput': 64 * 1024})
    driver.get(base + '/site/play.html?' + name)
    seen = []
    end = time.monotonic() + 30
    while time.monotonic() < end and frames(driver) < 1:
        text = driver.execute_script('return document.getElementById("status").textContent')
        m = re.search(r'(\d+)%', text)
        if m and (not seen or seen[-1] != int(m.group(1))):
            seen.append(int(m.group(1)))
        time.sleep(0.05)
    figures['throttled'] = 'percentages shown: %s' % seen
    assert frames(driver) >= 1, 'the program did not start on a slow line'
    assert any(0 < p < 100 for p in seen), 'no share between 0% and 100% was shown: %r' % (seen,)
    assert seen == sorted(seen), 'the percentage went back: %r' % (seen,)
    problems = console_problems(driver)
    assert not problems, 'console: ' + '; '.join(problems)


def check_error_stop(driver, base, name, case, sample, figures):
    """A program that stops with an error says why, with a way to play again."""
    open_page(driver, base, name, case, sample, '&ATELIER_THREADS=none')
    retry = wait_for('the error', lambda: [b for b in driver.find_elements(By.ID, 'retry') if b.is_displayed()])[0]
    message = driver.find_element(By.ID, 'status').text
    figures['stopped'] = message
    assert 'exit code 2' in message and 'ATELIER_THREADS=none' in message, 'an unclear message: ' + message
    assert retry.text == 'Play again'
    problems = console_problems(driver, expected=('ATELIER_THREADS=none',))
    assert not problems, 'console: ' + '; '.join(problems)


def check_gallery(driver, base, name, case, sample, figures):
    """The gallery: a card a page, each a link with a Play button and its thumbnail; even
    heights in a row; a visible focus; at desktop size and on a 390-pixel screen."""
    pages = gallery()
    for width, height in ((1280, 1100), (390, 844)):
        driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                               {'width': width, 'height': height, 'deviceScaleFactor': 1, 'mobile': width < 600})
        driver.get_log('browser')
        driver.get(base + '/site/index.html')
        cards = wait_for('the thumbnails', lambda: driver.execute_script(
            'const cards = Array.from(document.querySelectorAll("a.card"));'
            'cards.forEach(function (c) { c.querySelector("img").loading = "eager"; });'
            'if (!cards.every(function (c) { const i = c.querySelector("img"); return i.complete && i.naturalWidth; })) return null;'
            'return cards.map(function (c) { const r = c.getBoundingClientRect();'
            '  return [c.getAttribute("href"), c.querySelector(".play-button").textContent, Math.round(r.top),'
            '    Math.round(r.height), c.querySelector("img").naturalWidth]; });'))
        assert [c[0] for c in cards] == ['play.html?' + n for n in pages], [c[0] for c in cards]
        assert all('Play' in c[1] and c[4] == 400 for c in cards), cards
        rows = {}
        for c in cards:
            rows.setdefault(c[2], set()).add(c[3])
        assert all(len(h) == 1 for h in rows.values()), 'uneven card heights in a row: %r' % rows
        assert driver.execute_script('return document.documentElement.scrollWidth') <= width
        problems = console_problems(driver)
        assert not problems, 'console: ' + '; '.join(problems)
    ActionChains(driver).send_keys(Keys.TAB).perform()
    focus = driver.execute_script('const a = document.activeElement;'
                                  'return [a.className, getComputedStyle(a).outlineStyle];')
    assert focus == ['card', 'solid'], 'the first card shows no focus: %r' % focus
    weights = driver.execute_script(
        'return performance.getEntriesByType("resource").concat(performance.getEntriesByType("navigation"))'
        '.reduce(function (sum, e) { return sum + e.encodedBodySize; }, 0);')
    figures['gallery'] = '%d cards, the page weighs %d KB' % (len(cards), weights // 1024)


# Checks of one behaviour each, on the pages that show it.
PAGE_CHECKS = [
    ('the gallery', check_gallery, ['index']),
    ('paused and stepped', check_paced, None),
    ('390x844 touch', check_touch, ['tanks', 'heightedit', 'isoedit']),
    ('key repeats', check_repeats, ['isoedit']),
    ('blocked wasm', check_blocked, ['isomap']),
    ('error stop', check_error_stop, ['isomap']),
    ('slow line', check_throttled, ['isoedit']),
    # Last: its scripted pads stay in every page opened after it.
    ('game pads and text', check_pads, ['input']),
]


def check_shared_zip(driver, base, name, case, sample, figures):
    """The page of ./run --package NAME web, unpacked and served: its index leads to the
    program, which draws the headless frames and says nothing on the console."""
    driver.get_log('browser')
    driver.get(base + '/shared/' + name + '/index.html')
    wait_for('the page the index leads to', lambda: driver.current_url.endswith('/play.html?' + name))
    driver.get(base + '/shared/' + name + '/play.html?' + name + '&ATELIER_SEED=1')
    driver.execute_script(PAGE_HELPERS)
    wait_for(name + "'s first frames", lambda: frames(driver) >= 1)
    driver.execute_script('window.__snap("first")')
    best = driver.execute_async_script(COMPARE_WITH_REFERENCE, name, REFERENCE_FRAMES, 'first', 0)
    assert 'error' not in best, best
    share = best['pixels'] / (best['rows'] * best['width'])
    figures['match'] = 'frame %d, %.2f%% of pixels differ' % (best['frame'], 100 * share)
    assert best['frame'] > 0 and share <= case['pixels'], 'the shared page is no headless frame: ' + figures['match']
    source = driver.find_element(By.TAG_NAME, 'body').text
    assert 'screen_flip' in source or 'main.cpp' in source, 'the shared page shows no code'
    problems = console_problems(driver)
    assert not problems, 'console: ' + '; '.join(problems)


def main():
    site, reference, sample = (os.path.abspath(a) for a in sys.argv[1:4])
    shared = os.path.abspath(sys.argv[4]) if len(sys.argv) > 4 else None
    root = tempfile.mkdtemp(prefix='atelier-web-test.')
    os.symlink(site, os.path.join(root, 'site'))
    if shared:
        os.symlink(shared, os.path.join(root, 'shared'))
        PAGE_CHECKS.insert(len(PAGE_CHECKS) - 1, ('shared zip', check_shared_zip, ['tanks']))
    os.symlink(reference, os.path.join(root, 'reference'))
    server = serve(root)
    base = 'http://127.0.0.1:%d' % server.server_address[1]
    only = os.environ.get('ATELIER_WEB_PROGRAMS', '').split()
    passed = failed = 0
    driver = start_browser(os.path.join(root, 'profile'))
    try:
        for name in gallery():
            case = case_of(name)
            if only and name not in only:
                continue
            figures = {}
            try:
                check_program(driver, base, name, case, sample, figures)
                passed += 1
                print('PASS %-10s %5.1f fps; %s' % (name, figures['fps'],
                      '; '.join(figures[k] for k in ('match', 'key', 'paint', 'source') if k in figures)))
            except Exception:
                failed += 1
                print('FAIL %-10s %s' % (name, figures))
                traceback.print_exc()
        for what, check, names in PAGE_CHECKS:
            for name in names or gallery():
                if only and name not in only:
                    continue
                figures = {}
                try:
                    check(driver, base, name, case_of(name), sample, figures)
                    passed += 1
                    print('PASS %-10s %s: %s' % (name, what, '; '.join(figures.values())))
                except Exception:
                    failed += 1
                    print('FAIL %-10s %s: %s' % (name, what, figures))
                    traceback.print_exc()
                finally:
                    reset_browser(driver)
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(root, ignore_errors=True)
    print('web pages: %d passed, %d failed' % (passed, failed))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
