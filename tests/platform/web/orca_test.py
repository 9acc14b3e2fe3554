#!/usr/bin/python3
# The page with a real screen reader: Orca, speaking through speech-dispatcher
# into a log (a generic output module that writes down what it is given), on
# an X server of its own, with a browser on the served site. The sale is
# typed with xdotool as a user would, no mode switched by hand; the test
# checks that the keys reached the program (its screen text, read back over
# AT-SPI as Orca reads it) and what Orca said after each key. A new build is
# then published on the server: the page started again offers it, and
# "Più tardi", pressed from the keyboard, gives the keys back to the
# program. Last, the sale is typed at a user's pace with speech that lasts
# as long as a voice takes, where a key cuts off what is being said: the
# change due must be heard to its end once the keys stop.
#
# Runs inside a private D-Bus session (run_orca_test.sh starts it), so the
# accessibility bus, Orca and speech-dispatcher are this test's alone.
# Usage: orca_test.py ENGINE SITE_DIR WORK_DIR     (ENGINE: firefox | chromium)
import json
import os
import shutil
import signal
import subprocess
import sys
import time

ENGINE, SITE, WORK = sys.argv[1], sys.argv[2], sys.argv[3]

# Generous: the machine may be loaded. Nothing is asserted on time; these
# only bound how long a wait may last before the test gives up.
START_SECONDS = 120
SETTLE_SECONDS = 1.5      # speech quiet for this long: Orca has said it all
KEY_SECONDS = 30          # at most, for what one key makes Orca say

# The sale the browser tests type: 12.50 euro to pay, 20.00 given, the
# change due read in lire, and back; the first key ends the presentation.
SALE = (['space'] + list('1250') + ['Down'] + list('2000') + ['Down', 'Right'] + list('5000') +
        ['Up', 'Left'])

# The page's line while the presentation runs, the last said on load.
PRESENTATION_LINE = 'Presentazione in corso'

# The same sale typed as a user types it, each key at once after the one
# before, whatever is being said: about 0.4 s apart, then 2.5 s apart. The
# keys after the last digit of the cash in lire (Up, Left, then Shift twice,
# which the program never sees but which cuts off speech all the same)
# change nothing of the change due, whose whole sentence must still be heard
# at the end.
PACED_SALE = ['r'] + SALE[1:] + ['shift', 'shift']
PACES = [0.4, 2.5]
WHOLE_CHANGE_DUE = 'Resto: 10,08 euro, 19522 lire'

# The page's offer of a new build, and the page's source, packed again to
# publish one.
UPDATE_LINE = 'Nuova versione pronta'
WEB_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'platform',
                          'web')
PAGE_SOURCE = os.path.join(WEB_SOURCE, 'index.html')
SERVED = os.path.join(WORK, 'site')

# Speech in time (see speech_dispatcher): asked for by this file; what was
# said, with when and for how long, and what was heard to its end.
IN_TIME = os.path.join(WORK, 'in-time')
TIMED_LOG = os.path.join(WORK, 'timed.log')
HEARD_LOG = os.path.join(WORK, 'heard.log')

started = []


def start(args, **kw):
    p = subprocess.Popen(args, start_new_session=True, **kw)
    started.append(p)
    return p


def stop_all():
    for p in reversed(started):
        if p.poll() is None:
            try:
                os.killpg(p.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
    deadline = time.monotonic() + 10
    for p in reversed(started):
        try:
            p.wait(max(0.1, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            try:
                os.killpg(p.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            p.wait()


def fail(message):
    print('FAIL: ' + message, flush=True)
    print('(what Orca said is in %s, its own log in %s)' %
          (os.path.join(WORK, 'spoken.log'), os.path.join(WORK, 'orca-debug.txt')), flush=True)
    raise SystemExit(1)


def wait_for(what, condition, seconds=START_SECONDS, step=0.2):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(step)
    fail('gave up waiting for ' + what)


def own_x_server(env):
    # Xvfb picks a free display number itself and writes it to the pipe; two
    # servers starting at once on a busy machine may both pick the same one,
    # and the loser exits with nothing written: it is started again.
    for attempt in range(5):
        read, write = os.pipe()
        server = start(['Xvfb', '-displayfd', str(write), '-screen', '0', '1366x768x24',
                        '-nolisten', 'tcp'],
                       pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b''
        deadline = time.monotonic() + START_SECONDS
        while not number.endswith(b'\n') and time.monotonic() < deadline:
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        if number.strip():
            env['DISPLAY'] = ':' + number.decode().strip()
            return
        server.wait()
        time.sleep(1 + attempt)
    fail('Xvfb gave no display number')


def decoded_lines(raw):
    """The lines of a log; the speech module hands on some texts in Latin-1,
    others in UTF-8."""
    lines = []
    for line in raw.split(b'\n'):
        try:
            lines.append(line.decode('utf-8'))
        except UnicodeDecodeError:
            lines.append(line.decode('latin-1'))
    return lines


class SpeechLog:
    """What the generic output module was given, one utterance a line."""

    def __init__(self, path):
        self.path = path
        open(path, 'w').close()
        self.seen = 0

    def lines(self):
        with open(self.path, 'rb') as f:
            return [text for text in decoded_lines(f.read()) if text.strip()]

    def settle(self, seconds=KEY_SECONDS, until=None):
        """Waits for something new to be said (for `until` to be said, when
        given), then until nothing more is said for SETTLE_SECONDS, at most
        `seconds` in all; returns what was said since the last call."""
        deadline = time.monotonic() + seconds
        count = len(self.lines())
        while time.monotonic() < deadline:
            said = self.lines()[self.seen:]
            if (until is None and len(said) > 0) or (until is not None and until in ' '.join(said)):
                break
            time.sleep(0.1)
        count, quiet_since = len(self.lines()), time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(0.1)
            now = len(self.lines())
            if now != count:
                count, quiet_since = now, time.monotonic()
            elif time.monotonic() - quiet_since >= SETTLE_SECONDS:
                break
        said = self.lines()[self.seen:]
        self.seen += len(said)
        return said


def publish_new_build():
    """A new build on the server: the page's source with a mark added, packed
    again into the served site, its files dated later (the server tells a
    changed file by its time in whole seconds)."""
    source = os.path.join(WORK, 'changed-page.html')
    with open(PAGE_SOURCE, encoding='utf-8') as f:
        page = f.read()
    with open(source, 'w', encoding='utf-8') as f:
        f.write(page + '<!-- a new build -->\n')
    r = subprocess.run(['/usr/bin/python3', os.path.join(WEB_SOURCE, 'package_site.py'), source,
                        SERVED, os.path.join(SITE, '..', 'single', 'nusteligon.js'),
                        os.path.join(WORK, 'repacked.html')], capture_output=True, text=True)
    if r.returncode != 0:
        fail('the new build could not be packed: ' + r.stderr)
    later = time.time() + 5
    for name in ['index.html', 'sw.js', 'manifest.webmanifest', 'nusteligon.html']:
        os.utime(os.path.join(SERVED, name), (later, later))


def timed_lines(path):
    """(when, text) of each line of the timed or heard log: "WHEN [SECONDS] TEXT"."""
    try:
        with open(path, 'rb') as f:
            raw = f.read()
    except FileNotFoundError:
        return []
    lines = []
    for text in decoded_lines(raw):
        at, _, rest = text.partition(' ')
        if rest:
            lines.append((float(at), rest))
    return lines


def wait_for_speech_in_time():
    """Until the last utterance begun would be over, and nothing more has
    been given to speech for SETTLE_SECONDS."""
    deadline = time.monotonic() + START_SECONDS
    while time.monotonic() < deadline:
        over = 0.0
        for at, rest in timed_lines(TIMED_LOG):
            seconds = rest.partition(' ')[0]
            over = max(over, at + float(seconds))
        newest = max([os.path.getmtime(p) for p in (TIMED_LOG, HEARD_LOG) if os.path.exists(p)] +
                     [0.0])
        if time.time() > max(over, newest) + SETTLE_SECONDS:
            return
        time.sleep(0.2)
    fail('speech in time went on for more than %d s' % START_SECONDS)


def speech_dispatcher(env, log):
    conf = os.path.join(WORK, 'speechd')
    os.makedirs(os.path.join(conf, 'modules'), exist_ok=True)
    with open(os.path.join(conf, 'speechd.conf'), 'w') as f:
        f.write('LogLevel 3\nLogDir "%s"\n' % WORK +
                'AddModule "log" "sd_generic" "log.conf"\n'
                'DefaultModule log\nDefaultLanguage "it"\nDefaultVolume 100\n'
                # Nothing is played: libao's null driver (see the home's .libao).
                'AudioOutputMethod "libao"\n')
    with open(os.path.join(env['HOME'], '.libao'), 'w') as f:
        f.write('default_driver=null\n')
    say = os.path.join(conf, 'say.sh')
    with open(say, 'w') as f:
        # Each utterance written down on a line of its own as it is given;
        # nothing is played. While the test asks for speech in time (the
        # file IN_TIME exists), the utterance then lasts as long as espeak-ng
        # takes to say it in Italian at its own rate, and is written down
        # again as heard once it is over. speech-dispatcher kills the
        # command of an utterance it stops (Orca stops speech at every key
        # press), so one cut off is never written down as heard.
        f.write('#!/bin/sh\n'
                'printf \'%%s\\n\' "$1" >> %(log)s\n'
                '[ -e %(in_time)s ] || exit 0\n'
                'wav=$(mktemp %(conf)s/say-XXXXXX.wav)\n'
                'espeak-ng -v it -w "$wav" "$1"\n'
                'seconds=$(awk -v b="$(stat -c %%s "$wav")" \'BEGIN { printf "%%.3f", (b - 44) / 44100 }\')\n'
                'rm -f "$wav"\n'
                'printf \'%%s %%s %%s\\n\' "$(date +%%s.%%N)" "$seconds" "$1" >> %(timed)s\n'
                'sleep "$seconds"\n'
                'printf \'%%s %%s\\n\' "$(date +%%s.%%N)" "$1" >> %(heard)s\n'
                % dict(log=log, in_time=IN_TIME, conf=conf, timed=TIMED_LOG, heard=HEARD_LOG))
    with open(os.path.join(conf, 'modules', 'log.conf'), 'w') as f:
        f.write('GenericExecuteSynth "sh %s \\\'$DATA\\\'"\n' % say +
                'GenericLanguage "it" "it" "utf-8"\n'
                'AddVoice "it" "MALE1" "it"\n')
    socket = os.path.join(WORK, 'speechd.sock')
    env['SPEECHD_ADDRESS'] = 'unix_socket:' + socket
    start(['speech-dispatcher', '-s', '-t', '0', '-C', conf, '-S', socket,
           '-m', '/usr/lib/speech-dispatcher-modules', '-P', os.path.join(WORK, 'speechd.pid')],
          env=env, stdout=open(os.path.join(WORK, 'speechd.out'), 'w'), stderr=subprocess.STDOUT)
    wait_for('speech-dispatcher', lambda: os.path.exists(socket))


def orca_settings(home):
    # A fresh settings folder: Orca as it comes, its own defaults (focus
    # mode by itself on a text field among them).
    path = os.path.join(home, '.local', 'share', 'orca')
    os.makedirs(path, exist_ok=True)


def browser(env, url):
    profile = os.path.join(WORK, 'profile-' + ENGINE)
    shutil.rmtree(profile, ignore_errors=True)
    os.makedirs(profile)
    out = open(os.path.join(WORK, ENGINE + '.out'), 'w')
    if ENGINE == 'firefox':
        with open(os.path.join(profile, 'user.js'), 'w') as f:
            for pref, value in [('browser.shell.checkDefaultBrowser', False),
                                ('browser.aboutwelcome.enabled', False),
                                ('datareporting.policy.dataSubmissionEnabled', False),
                                ('toolkit.telemetry.reportingpolicy.firstRun', False),
                                ('browser.startup.homepage_override.mstone', 'ignore'),
                                ('browser.sessionstore.resume_from_crash', False),
                                ('app.update.disabledForTesting', True),
                                ('accessibility.force_disabled', 0)]:
                f.write('user_pref(%s, %s);\n' % (json.dumps(pref), json.dumps(value)))
        return start(['firefox-esr', '--no-remote', '--profile', profile, '--kiosk', url],
                     env=env, stdout=out, stderr=subprocess.STDOUT)
    # No offer to translate the page, whose language is not the browser's.
    os.makedirs(os.path.join(profile, 'Default'))
    with open(os.path.join(profile, 'Default', 'Preferences'), 'w') as f:
        json.dump({'translate': {'enabled': False}}, f)
    # Chromium's sandbox refuses to run as root (a container's user).
    sandbox = ['--no-sandbox'] if os.geteuid() == 0 else []
    return start(['chromium'] + sandbox + ['--user-data-dir=' + profile, '--no-first-run',
                  '--no-default-browser-check', '--disable-gpu', '--force-renderer-accessibility',
                  '--password-store=basic', '--disable-features=Translate,TranslateUI', '--lang=it', '--kiosk', url],
                 env=env, stdout=out, stderr=subprocess.STDOUT)


def screen_text(env):
    """The page's text copy of the screen, as AT-SPI gives it."""
    probe = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'orca_probe.py')
    r = subprocess.run(['/usr/bin/python3', probe], env=env, capture_output=True, text=True,
                       timeout=60)
    return r.stdout


def main():
    t0 = time.monotonic()
    os.makedirs(WORK, exist_ok=True)
    env = dict(os.environ)
    home = os.path.join(WORK, 'home')
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, '.config'),
               XDG_DATA_HOME=os.path.join(home, '.local', 'share'),
               XDG_CACHE_HOME=os.path.join(home, '.cache'),
               GNOME_ACCESSIBILITY='1', GSETTINGS_BACKEND='memory', NO_AT_BRIDGE='0',
               LANGUAGE='it', LC_ALL='C.UTF-8')
    run_dir = os.path.join(WORK, 'run')
    os.makedirs(run_dir, exist_ok=True)
    os.chmod(run_dir, 0o700)
    env['XDG_RUNTIME_DIR'] = run_dir
    own_x_server(env)
    start(['openbox'], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    # Speech in time only when asked for, and its logs this run's own (a run
    # that failed leaves them behind).
    for path in (IN_TIME, TIMED_LOG, HEARD_LOG):
        if os.path.exists(path):
            os.unlink(path)
    log = SpeechLog(os.path.join(WORK, 'spoken.log'))
    speech_dispatcher(env, log.path)

    # The site is served from a copy of its own, where a new build can be
    # published while the page is open.
    shutil.rmtree(SERVED, ignore_errors=True)
    shutil.copytree(SITE, SERVED)
    server = start(['python3', '-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                    '--directory', SERVED], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = server.stdout.readline()
    port = line.split('port ')[1].split(' ')[0]
    url = 'http://127.0.0.1:%s/index.html' % port

    orca_settings(home)
    start(['orca', '--debug-file=' + os.path.join(WORK, 'orca-debug.txt')],
          env=env, stdout=open(os.path.join(WORK, 'orca.out'), 'w'), stderr=subprocess.STDOUT)
    wait_for('Orca to speak', lambda: log.lines())
    log.settle()

    browser(env, url)
    record = []  # (what was done, what Orca said), for the log and the report

    def press(*keys):
        said = []
        for key in keys:
            subprocess.run(['xdotool', 'key', '--clearmodifiers', key], env=env, check=True,
                           timeout=60)
            now = log.settle()
            record.append((key, now))
            said += now
        return said

    # Each key is echoed by Orca, so something is said after every one; on
    # load the page's line on the presentation comes last.
    loaded = log.settle(START_SECONDS, until=PRESENTATION_LINE)
    record.append(('(load)', loaded))
    # On load: the keys' field with its line on how to type, Orca in focus
    # mode by itself, and of the presentation only the line that any key
    # ends it.
    heard = ' | '.join(loaded)
    if 'Tasti del programma' not in heard:
        fail('the keys\' field was not read on load: ' + heard)
    for fragment in ['TELIGON IN', 'presenta', 'Caricamento in corso']:
        if fragment in heard:
            fail('said on load: %r (%s)' % (fragment, heard))

    press(*SALE)
    text = wait_for('the sale on the screen', lambda: (
        lambda t: t if '12.50' in t and '20.00' in t else None)(screen_text(env)), 60)
    sale_said = ' | '.join(' '.join(s) for _, s in record)
    for words in ['12,50 euro', 'B1, parte contanti, in euro', '20,00 euro', 'Resto',
                  'Resto: 10,08 euro, 19522 lire']:
        if words not in sale_said:
            fail('Orca did not say %r in the sale: %s' % (words, sale_said))
    for line in ['A) Importo da pagare in EURO       12.50', 'B1) Parte contanti    in EURO       20.00']:
        if line not in text:
            fail('the screen does not show %r:\n%s' % (line, text))

    # Tab reaches the buttons, which stand in a toolbar: keys still reach the
    # program there (C clears B1), and Shift+Tab brings the focus back.
    tab = ' | '.join(press('Tab'))
    # Tab changes nothing of the sale: the field's figures are not said
    # again (only the change due may be, if Tab cut it off).
    if '20,00 euro' in tab:
        fail('after Tab the figures were said again: ' + tab)
    after = ' | '.join(press('c', 'shift+Tab', 'i'))
    for words in ['0,00 euro', 'Istruzioni, pagina 1 di 6']:
        if words not in after:
            fail('after Tab, C and I Orca did not say %r: %s' % (words, after))
    # ESC ends the program; "Avvia di nuovo" starts it again, and keys
    # reach the new one without a mode switched by hand.
    ended = ' | '.join(press('Escape'))
    if 'Avvia di nuovo' not in ended:
        fail('after ESC Orca did not say the button: ' + ended)
    # Meanwhile a new build is published: the page started again comes from
    # the build its service worker kept, whose update check finds the new
    # one, and the page offers it.
    publish_new_build()
    again = ' | '.join(press('Return'))
    if UPDATE_LINE not in again:
        reloaded = log.settle(START_SECONDS, until=UPDATE_LINE)
        record.append(('(reload)', reloaded))
        again += ' | ' + ' | '.join(reloaded)
    if UPDATE_LINE not in again:
        fail('with a new build on the server, Orca did not say the page\'s offer: ' + again)
    # "Più tardi", reached with Tab and pressed with Enter: the focus goes
    # back to the keys' field, Orca says so, and keys reach the program.
    offer = ' | '.join(press('Tab', 'Tab'))
    if 'tardi' not in offer:
        fail('Tab did not reach "Più tardi": ' + offer)
    later = ' | '.join(press('Return'))
    if 'Tasti del programma' not in later:
        fail('after "Più tardi" Orca did not say the keys\' field: ' + later)
    again += ' | ' + ' | '.join(press('space', '7'))
    if '0,07 euro' not in again:
        fail('after "Avvia di nuovo" and "Più tardi" the keys did not reach the program: ' + again)

    # The sale again at a user's pace, with speech that lasts as long as it
    # would be heard: whatever the rhythm, the change due's whole sentence
    # is heard once the keys stop.
    log.settle(5)
    open(IN_TIME, 'w').close()
    timeline = []
    unheard = []
    for pace in PACES:
        began = time.time()
        keys_at = []
        for i, key in enumerate(PACED_SALE):
            time.sleep(max(0.0, began + i * pace - time.time()))
            keys_at.append((time.time(), key))
            subprocess.run(['xdotool', 'key', '--clearmodifiers', key], env=env, check=True,
                           timeout=60)
        last_key = keys_at[-1][0]
        wait_for_speech_in_time()
        said = log.lines()[log.seen:]
        log.seen += len(said)
        record.append(('(keys %.1f s apart)' % pace, said))
        heard = [(at, text) for at, text in timed_lines(HEARD_LOG) if at > began]
        begun = [(at, text) for at, text in timed_lines(TIMED_LOG) if at > began]
        timeline.append('keys %.1f s apart:' % pace)
        events = ([(at, 'key   ' + key) for at, key in keys_at] +
                  [(at, 'said  ' + text) for at, text in begun] +
                  [(at, 'heard ' + text) for at, text in heard])
        for at, what in sorted(events):
            timeline.append('  %7.2f  %s' % (at - began, what))
        with open(os.path.join(WORK, 'rhythm-' + ENGINE + '.txt'), 'w') as f:
            f.write('\n'.join(timeline) + '\n')
        if not any(WHOLE_CHANGE_DUE in text for at, text in heard if at > last_key):
            unheard.append(pace)
    os.unlink(IN_TIME)
    if unheard:
        fail('keys %s s apart: the change due (%r) was not heard whole after the last key:\n%s' %
             (' and '.join('%.1f' % p for p in unheard), WHOLE_CHANGE_DUE, '\n'.join(timeline)))

    with open(os.path.join(WORK, 'said-' + ENGINE + '.txt'), 'w') as f:
        for key, words in record:
            f.write('%-10s %s\n' % (key, ' | '.join(words)))
    print('passed in %.1f s; what Orca said after each key is in %s' %
          (time.monotonic() - t0, os.path.join(WORK, 'said-' + ENGINE + '.txt')), flush=True)


try:
    main()
finally:
    stop_all()
