<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CommandLine</name>
    <message>
        <source>Сферион: гравитационная задача N тел в трёх измерениях.</source>
        <translation>Sferion: the gravitational N-body problem in three dimensions.</translation>
    </message>
    <message>
        <source>Язык интерфейса: ru или en (запоминается).</source>
        <translation>Interface language: ru or en (remembered).</translation>
    </message>
    <message>
        <source>Файл исходных данных: загрузить и принять.</source>
        <translation>An initial-data file to load and commit.</translation>
    </message>
    <message>
        <source>--lang: ru или en</source>
        <translation>--lang: ru or en</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Δt = %1 с</source>
        <translation>Δt = %1 s</translation>
    </message>
    <message>
        <source>Начало координат</source>
        <translation>World origin</translation>
    </message>
    <message>
        <source>Центр масс</source>
        <translation>Centre of mass</translation>
    </message>
    <message>
        <source>Тело</source>
        <translation>Body</translation>
    </message>
    <message>
        <source>Время: %1</source>
        <translation>Time: %1</translation>
    </message>
    <message>
        <source>Шагов: %1 по %2 с, ×%3</source>
        <translation>Steps: %1 × %2 s, ×%3</translation>
    </message>
    <message>
        <source>%1 шаг/с</source>
        <translation>%1 steps/s</translation>
    </message>
    <message>
        <source>пауза</source>
        <translation>paused</translation>
    </message>
    <message>
        <source>пауза — Пробел продолжит</source>
        <translation>paused — Space resumes</translation>
    </message>
    <message>
        <source>массу</source>
        <comment>what a column takes</comment>
        <translation>a mass</translation>
    </message>
    <message>
        <source>длину</source>
        <comment>what a column takes</comment>
        <translation>a length</translation>
    </message>
    <message>
        <source>скорость</source>
        <comment>what a column takes</comment>
        <translation>a speed</translation>
    </message>
    <message>
        <source>столбец «%1» принимает %2, а не %3</source>
        <translation>the column &quot;%1&quot; takes %2, not %3</translation>
    </message>
    <message>
        <source>перед единицей нужно конечное число, записанное полностью, с цифрами после E</source>
        <translation>a unit needs a finite number written in full before it, with digits after any E</translation>
    </message>
    <message>
        <source>вне диапазона: ячейка вмещает по модулю не больше %1 в единицах СИ</source>
        <translation>out of range: a cell holds a magnitude of at most %1 in SI units</translation>
    </message>
    <message>
        <source>с</source>
        <translation>s</translation>
    </message>
    <message>
        <source>мин</source>
        <translation>min</translation>
    </message>
    <message>
        <source>ч</source>
        <translation>h</translation>
    </message>
    <message>
        <source>сут</source>
        <translation>day|days</translation>
    </message>
    <message>
        <source>год|года|лет</source>
        <translation>year|years</translation>
    </message>
    <message>
        <source>Тела «%1» и «%2» встретились на шаге %3: движение остановлено (Home — к началу)</source>
        <translation>Bodies “%1” and “%2” met at step %3: the run has stopped (Home goes back to the start)</translation>
    </message>
    <message>
        <source>Тело «%1» ушло за пределы одинарной точности (3,4E+038 м) на шаге %3: движение остановлено (Home — к началу)</source>
        <translation>Body “%1” went beyond the range of single precision (3.4E+038 m) at step %3: the run has stopped (Home goes back to the start)</translation>
    </message>
    <message>
        <source>%2 тела «%1» в исходных данных — не число: движение остановлено</source>
        <translation>The %2 of body “%1” in the initial data is not a number: the run has stopped</translation>
    </message>
    <message>
        <source>Положение</source>
        <comment>a value that is not a number</comment>
        <translation>position</translation>
    </message>
    <message>
        <source>Скорость</source>
        <comment>a value that is not a number</comment>
        <translation>velocity</translation>
    </message>
    <message>
        <source>Масса</source>
        <comment>a value that is not a number</comment>
        <translation>mass</translation>
    </message>
    <message>
        <source>Пуск / пауза</source>
        <translation>Run / pause</translation>
    </message>
    <message>
        <source>Один шаг</source>
        <translation>One step</translation>
    </message>
    <message>
        <source>К началу</source>
        <translation>Back to the start</translation>
    </message>
    <message>
        <source>Быстрее</source>
        <translation>Faster</translation>
    </message>
    <message>
        <source>Медленнее</source>
        <translation>Slower</translation>
    </message>
    <message>
        <source>Показать всё</source>
        <translation>Show all</translation>
    </message>
    <message>
        <source>Показания</source>
        <translation>Readout</translation>
    </message>
    <message>
        <source>Следы</source>
        <translation>Trails</translation>
    </message>
    <message>
        <source>Подписи</source>
        <translation>Labels</translation>
    </message>
    <message>
        <source>Открыть и принять…</source>
        <translation>Open and commit…</translation>
    </message>
    <message>
        <source>Сохранить принятое…</source>
        <translation>Save committed bodies…</translation>
    </message>
    <message>
        <source>Снимок вида…</source>
        <translation>Save view as picture…</translation>
    </message>
    <message>
        <source>Снимок с показаниями</source>
        <translation>Picture with the readout</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Длина следов</source>
        <translation>Trail length</translation>
    </message>
    <message>
        <source>%1 точек</source>
        <translation>%1 points</translation>
    </message>
    <message>
        <source>Система отсчёта</source>
        <translation>Reference frame</translation>
    </message>
    <message>
        <source>Примеры</source>
        <translation>Examples</translation>
    </message>
    <message>
        <source>Недавние файлы</source>
        <translation>Recent files</translation>
    </message>
    <message>
        <source>Язык / Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Изображение PNG (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>Графики</source>
        <translation>Plots</translation>
    </message>
    <message>
        <source>Откройте файл .nb (Ctrl+O) или перетащите его в окно.
Примеры — в меню правой кнопки мыши.</source>
        <translation>Open an .nb file (Ctrl+O) or drop one on the window.
Examples are in the right-click menu.</translation>
    </message>
    <message>
        <source>Стрелки скоростей</source>
        <translation>Velocity arrows</translation>
    </message>
    <message>
        <source>Орбиты</source>
        <translation>Orbits</translation>
    </message>
    <message>
        <source>Стрелки: все тела покоятся</source>
        <translation>Arrows: every body at rest</translation>
    </message>
    <message>
        <source>Стрелки: ни одной не видно</source>
        <translation>Arrows: none in sight</translation>
    </message>
    <message>
        <source>Стрелки: самая длинная — %1 км/с</source>
        <translation>Arrows: longest %1 km/s</translation>
    </message>
    <message>
        <source>Стрелки: самая длинная — %1 м/с</source>
        <translation>Arrows: longest %1 m/s</translation>
    </message>
    <message>
        <source>Тела не меньше 3 пикселей</source>
        <translation>Bodies at least 3 pixels across</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Сферион %1&lt;/h3&gt;&lt;p&gt;Гравитационная задача N тел: до 254 тел, шаг предиктор-корректор, перспективный вид.&lt;/p&gt;&lt;p&gt;Лицензия: MIT.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Мышь:&lt;/b&gt; левая кнопка поворачивает сцену, колесо приближает, средняя кнопка (или Shift) сдвигает, щелчок по телу — сведения о нём, двойной щелчок — следовать за ним. &lt;b&gt;Клавиши:&lt;/b&gt; пробел — пуск и пауза, → — шаг, Home — к началу, + и − — скорость, A — показать всё, H — показания, T — следы, L — подписи, V — стрелки скоростей, O — орбиты, P — тела не меньше 3 пикселей, E — расширенная точность, D — дрейф одинарной точности, M — высокая точность, G — графики, J — хронология, Ctrl+G — перейти к шагу, F — следовать за выбранным телом, Esc — снять выбор, N — добавить тело мышью, Ctrl+перетаскивание тела на паузе — передвинуть его, перетаскивание острия стрелки выбранного тела на паузе — изменить его скорость, с Shift (Ctrl+Shift на теле, Shift на острие) — не выходя из плоскости его орбиты, Ctrl+Z — отменить, Ctrl+Y — повторить, Ctrl+O — открыть, Ctrl+S — сохранить, Ctrl+Shift+S — снимок вида, Ctrl+R — записать видео, Ctrl+Q — выход, F1 — эта справка.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Sferion %1&lt;/h3&gt;&lt;p&gt;The gravitational N-body problem: up to 254 bodies, a predictor-corrector step, a perspective view.&lt;/p&gt;&lt;p&gt;Licence: MIT.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Mouse:&lt;/b&gt; the left button turns the scene, the wheel comes closer, the middle button (or Shift) moves across, a click on a body shows its details, a double click follows it. &lt;b&gt;Keys:&lt;/b&gt; Space runs and pauses, → takes a step, Home goes back to the start, + and − change the speed, A shows all, H the readout, T trails, L labels, V velocity arrows, O orbits, P bodies at least 3 pixels across, E extended precision, D single-precision drift, M high accuracy, G the plots, J the timeline, Ctrl+G goes to a step, F follows the picked body, Esc lets it go, N adds a body with the mouse, Ctrl+drag of a body while paused moves it, a drag of the head of the picked body&apos;s arrow while paused changes its velocity, with Shift (Ctrl+Shift on the body, Shift on the head) within the plane of its orbit, Ctrl+Z undoes, Ctrl+Y redoes, Ctrl+O opens, Ctrl+S saves, Ctrl+Shift+S saves a picture of the view, Ctrl+R records a video, Ctrl+Q quits, F1 shows this.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Набор тел изменён и не сохранён в файл. Сохранить его перед выходом?</source>
        <translation>The set of bodies has changed and is not saved in a file. Save it before quitting?</translation>
    </message>
    <message>
        <source>Набор тел изменён и не сохранён в файл. Сохранить его, прежде чем заменить другим?</source>
        <translation>The set of bodies has changed and is not saved in a file. Save it before another takes its place?</translation>
    </message>
    <message>
        <source>Файл настроек %1 больше 1 МБ (%2 МБ): программа его не читает и не записывает. Она начала с настроек по умолчанию; удалите этот файл, чтобы настройки снова сохранялись.</source>
        <translation>The settings file %1 is larger than 1 MB (%2 MB): the program neither reads nor writes it. It has started with the default settings; delete that file for the settings to be kept again.</translation>
    </message>
    <message>
        <source>Файл настроек %1 — не обычный файл: программа его не читает и не записывает. Она начала с настроек по умолчанию.</source>
        <translation>The settings file %1 is not a regular file: the program neither reads nor writes it. It has started with the default settings.</translation>
    </message>
    <message>
        <source>Файл «%1» уже существует. Заменить его новым видео?</source>
        <translation>The file “%1” already exists. Replace it with the new video?</translation>
    </message>
    <message>
        <source>Заменить</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Не сохранять</source>
        <translation>Don&apos;t save</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Сферион</source>
        <translation>Sferion</translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Шаг по времени</source>
        <translation>Time step</translation>
    </message>
    <message>
        <source>Наблюдатель</source>
        <translation>Observer</translation>
    </message>
    <message>
        <source>Тела</source>
        <translation>Bodies</translation>
    </message>
    <message>
        <source>Параметры тел</source>
        <translation>Body parameters</translation>
    </message>
    <message>
        <source>Загрузить</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Цвет</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Название</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Масса (кг)</source>
        <translation>Mass (kg)</translation>
    </message>
    <message>
        <source>Радиус (м)</source>
        <translation>Radius (m)</translation>
    </message>
    <message>
        <source>X (м)</source>
        <translation>X (m)</translation>
    </message>
    <message>
        <source>Y (м)</source>
        <translation>Y (m)</translation>
    </message>
    <message>
        <source>Z (м)</source>
        <translation>Z (m)</translation>
    </message>
    <message>
        <source>Vx (м/с)</source>
        <translation>Vx (m/s)</translation>
    </message>
    <message>
        <source>Vy (м/с)</source>
        <translation>Vy (m/s)</translation>
    </message>
    <message>
        <source>Vz (м/с)</source>
        <translation>Vz (m/s)</translation>
    </message>
    <message>
        <source>Исходные данные (*.nb)</source>
        <translation>Initial data (*.nb)</translation>
    </message>
    <message>
        <source>Загрузка «%1» прекращена: файл не пришёл целиком за %2 с. Ничего не изменено.</source>
        <translation>Loading “%1” was given up: the file did not come whole within %2 s. Nothing was changed.</translation>
    </message>
    <message>
        <source>загрузка
загрузку</source>
        <translation>loading</translation>
    </message>
    <message>
        <source>выбор цвета</source>
        <translation>colour change</translation>
    </message>
    <message>
        <source>добавление тела</source>
        <translation>adding a body</translation>
    </message>
    <message>
        <source>перемещение тела</source>
        <translation>moving a body</translation>
    </message>
    <message>
        <source>изменение скорости</source>
        <translation>changing a velocity</translation>
    </message>
    <message>
        <source>Добавить тело</source>
        <translation>Add body</translation>
    </message>
    <message>
        <source>%1 км/с</source>
        <translation>%1 km/s</translation>
    </message>
    <message>
        <source>в плоскости орбиты</source>
        <translation>in the orbit&apos;s plane</translation>
    </message>
    <message>
        <source>у орбиты нет плоскости (v = 0 или v ∥ r): параллельно экрану</source>
        <translation>the orbit has no plane (v = 0 or v ∥ r): parallel to the screen</translation>
    </message>
    <message>
        <source>параллельно экрану; с Shift — в плоскости орбиты</source>
        <translation>parallel to the screen; with Shift: in the orbit&apos;s plane</translation>
    </message>
    <message>
        <source>Тел уже %1 — больше их быть не может. Тело не добавлено.</source>
        <translation>There are %1 bodies already, as many as there can be. No body added.</translation>
    </message>
    <message>
        <source>Тело %1</source>
        <translation>Body %1</translation>
    </message>
    <message>
        <source>удаление тела</source>
        <translation>deleting a body</translation>
    </message>
    <message>
        <source>В буфере обмена нет строк тел. Ничего не вставлено.</source>
        <translation>The clipboard holds no rows of bodies. Nothing was pasted.</translation>
    </message>
    <message>
        <source>Строка %1 в буфере обмена — не строка тела: полей через табуляцию в ней %2, а нужно 9 (название, масса, радиус, x, y, z, vx, vy, vz) или 10 (первым — цвет #RRGGBB). Ничего не вставлено.</source>
        <translation>Line %1 of the clipboard is not a row of a body: it has %2 tab-separated fields, where a row has 9 (name, mass, radius, x, y, z, vx, vy, vz) or 10 (the colour #RRGGBB first). Nothing was pasted.</translation>
    </message>
    <message>
        <source>Строка %1 в буфере обмена: «%2» — не цвет; в строке из десяти полей первое — цвет #RRGGBB или пустое. Ничего не вставлено.</source>
        <translation>Line %1 of the clipboard: “%2” is not a colour; in a row of ten fields the first is the colour #RRGGBB or empty. Nothing was pasted.</translation>
    </message>
    <message>
        <source>Строка %1 в буфере обмена, столбец «%2»: «%3» — не число. Ничего не вставлено.</source>
        <translation>Line %1 of the clipboard, column “%2”: “%3” is not a number. Nothing was pasted.</translation>
    </message>
    <message>
        <source>Строка %1 в буфере обмена, столбец «%2»: «%3» — %4. Ничего не вставлено.</source>
        <translation>Line %1 of the clipboard, column “%2”: “%3”: %4. Nothing was pasted.</translation>
    </message>
    <message>
        <source>Копировать строки</source>
        <translation>Copy rows</translation>
    </message>
    <message>
        <source>Вставить строки</source>
        <translation>Paste rows</translation>
    </message>
    <message>
        <source>Отменить %1</source>
        <translation>Undo %1</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Повторить %1</source>
        <translation>Redo %1</translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>правка ячейки
правку ячейки</source>
        <translation>cell edit</translation>
    </message>
    <message>
        <source>Тел в таблице стало бы %1, а их может быть не больше %2. Таблица не изменена.</source>
        <translation>The table would hold %1 bodies, and it holds at most %2. The table is unchanged.</translation>
    </message>
    <message>
        <source>Тел в таблице стало бы %1, а их может быть не больше %2. Ничего не вставлено.</source>
        <translation>The table would hold %1 bodies, and it holds at most %2. Nothing was pasted.</translation>
    </message>
    <message>
        <source>Строка %1 в буфере обмена: поле из %2 символов длиннее любого названия или числа (не больше %3). Ничего не вставлено.</source>
        <translation>Line %1 of the clipboard: a field of %2 characters is longer than any name or number (at most %3). Nothing was pasted.</translation>
    </message>
    <message>
        <source>вставка строк
вставку строк</source>
        <translation>pasting rows</translation>
    </message>
    <message>
        <source>расширенная точность</source>
        <translation>extended precision</translation>
    </message>
    <message>
        <source>|ΔE/E₀| &gt; %1 с t = %2, сближение «%3» и «%4» до %5 м: %6</source>
        <translation>|ΔE/E₀| &gt; %1 since t = %2, “%3” and “%4” came within %5 m: %6</translation>
    </message>
    <message>
        <source>|ΔE/E₀| &gt; %1 с t = %2, сближение «%3» и «%4» до %5 м: результат ненадёжен, %6</source>
        <translation>|ΔE/E₀| &gt; %1 since t = %2, “%3” and “%4” came within %5 m: the result is unreliable, %6</translation>
    </message>
    <message>
        <source>и ещё %1</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>уменьшите шаг</source>
        <translation>take a smaller step</translation>
    </message>
    <message>
        <source>включите расширенную точность (E) или увеличьте шаг</source>
        <translation>switch to extended precision (E) or take a longer step</translation>
    </message>
    <message>
        <source>Расширенная точность</source>
        <translation>Extended precision</translation>
    </message>
    <message>
        <source>Добавить на орбите</source>
        <translation>Add on an orbit</translation>
    </message>
    <message>
        <source>Центральное тело</source>
        <translation>Central body</translation>
    </message>
    <message>
        <source>Круговая орбита</source>
        <translation>Circular orbit</translation>
    </message>
    <message>
        <source>Большая полуось a</source>
        <translation>Semi-major axis a</translation>
    </message>
    <message>
        <source>Перицентр q</source>
        <translation>Pericentre distance q</translation>
    </message>
    <message>
        <source>%1, °</source>
        <translation>%1, °</translation>
    </message>
    <message>
        <source>В метрах или с единицей длины: км, а.е., св. год, пк, R⊕, R☉</source>
        <translation>In metres or with a unit of length: km, au, ly, pc, R_earth, R_sun</translation>
    </message>
    <message>
        <source>В килограммах или с единицей массы: т, M⊕, M☉, M♃</source>
        <translation>In kilograms or with a unit of mass: t, M_earth, M_sun, M_jup</translation>
    </message>
    <message>
        <source>радиус орбиты</source>
        <translation>radius of the orbit</translation>
    </message>
    <message>
        <source>Радиус орбиты</source>
        <translation>Radius of the orbit</translation>
    </message>
    <message>
        <source>Эксцентриситет e</source>
        <translation>Eccentricity e</translation>
    </message>
    <message>
        <source>Наклонение i</source>
        <translation>Inclination i</translation>
    </message>
    <message>
        <source>Долгота восходящего узла Ω</source>
        <translation>Longitude of the ascending node Ω</translation>
    </message>
    <message>
        <source>Аргумент перицентра ω</source>
        <translation>Argument of pericentre ω</translation>
    </message>
    <message>
        <source>Истинная аномалия ν</source>
        <translation>True anomaly ν</translation>
    </message>
    <message>
        <source>Масса</source>
        <translation>Mass</translation>
    </message>
    <message>
        <source>Радиус тела</source>
        <translation>Radius of the body</translation>
    </message>
    <message>
        <source>%1: «%2» — не длина. Введите число в метрах или с единицей длины: м, км, а.е., св. год, пк, R⊕, R☉.</source>
        <translation>%1: “%2” is not a length. Type a number in metres or with a unit of length: m, km, au, ly, pc, R_earth, R_sun.</translation>
    </message>
    <message>
        <source>%1: «%2» — не масса. Введите число в килограммах или с единицей массы: кг, т, M⊕, M☉, M♃.</source>
        <translation>%1: “%2” is not a mass. Type a number in kilograms or with a unit of mass: kg, t, M_earth, M_sun, M_jup.</translation>
    </message>
    <message>
        <source>%1: «%2» — не число.</source>
        <translation>%1: “%2” is not a number.</translation>
    </message>
    <message>
        <source>%1: «%2» — вне диапазона чисел.</source>
        <translation>%1: “%2” is out of range.</translation>
    </message>
    <message>
        <source>%1: нужно расстояние больше нуля, а не «%2».</source>
        <translation>%1: a distance above zero is needed, not “%2”.</translation>
    </message>
    <message>
        <source>%1: нужно число не меньше нуля, а не «%2».</source>
        <translation>%1: a number not below zero is needed, not “%2”.</translation>
    </message>
    <message>
        <source>%1: большой полуосью задаётся эллипс, 0 ≤ e &lt; 1, а не «%2». Гиперболу (e &gt; 1) задайте перицентром.</source>
        <translation>%1: a semi-major axis gives an ellipse, 0 ≤ e &lt; 1, not “%2”. Give a hyperbola (e &gt; 1) by its pericentre.</translation>
    </message>
    <message>
        <source>%1: e = 1 — парабола, а её большая полуось бесконечна. Возьмите e чуть меньше или чуть больше 1.</source>
        <translation>%1: e = 1 is a parabola, whose semi-major axis is infinite. Take e a little below or above 1.</translation>
    </message>
    <message>
        <source>%1: нужно от 0 до 180°, а не «%2».</source>
        <translation>%1: from 0 to 180° is needed, not “%2”.</translation>
    </message>
    <message>
        <source>%1: ветвь гиперболы с e = %2 проходит только углы |ν| &lt; %3°, а не «%4».</source>
        <translation>%1: the branch of a hyperbola of e = %2 reaches only |ν| &lt; %3°, not “%4”.</translation>
    </message>
    <message>
        <source>%1: у центрального тела и нового вместе нет массы, и орбиты нет.</source>
        <translation>%1: the central body and the new one have no mass between them, so there is no orbit.</translation>
    </message>
    <message>
        <source>%1: место или скорость нового тела при «%2» не умещаются в числах одинарной точности.</source>
        <translation>%1: with “%2” the place or speed of the new body does not fit in single precision.</translation>
    </message>
    <message>
        <source>%1 м</source>
        <translation>%1 m</translation>
    </message>
    <message>
        <source>%1 кг</source>
        <translation>%1 kg</translation>
    </message>
    <message>
        <source>%1 м/с</source>
        <translation>%1 m/s</translation>
    </message>
    <message>
        <source>Добавить на орбите…</source>
        <translation>Add on an orbit…</translation>
    </message>
    <message>
        <source>Создать</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>Солнечная система на дату…</source>
        <translation>Solar system on a date…</translation>
    </message>
    <message>
        <source>Скопление…</source>
        <translation>Cluster…</translation>
    </message>
    <message>
        <source>Диск…</source>
        <translation>Disc…</translation>
    </message>
    <message>
        <source>Двойная звезда…</source>
        <translation>Binary star…</translation>
    </message>
    <message>
        <source>добавление тела на орбите</source>
        <translation>adding a body on an orbit</translation>
    </message>
    <message>
        <source>создание системы</source>
        <translation>creating a system</translation>
    </message>
    <message>
        <source>%1: нужна масса больше нуля — число в килограммах или с единицей массы (кг, т, M⊕, M☉, M♃), а не «%2».</source>
        <translation>%1: a mass above zero is needed, a number in kilograms or with a unit of mass (kg, t, M_earth, M_sun, M_jup), not “%2”.</translation>
    </message>
    <message>
        <source>%1: нужна длина больше нуля — число в метрах или с единицей длины (м, км, а.е., св. год, пк, R⊕, R☉), а не «%2».</source>
        <translation>%1: a length above zero is needed, a number in metres or with a unit of length (m, km, au, ly, pc, R_earth, R_sun), not “%2”.</translation>
    </message>
    <message>
        <source>%1: нужно целое число от 0 до 18446744073709551615, а не «%2».</source>
        <translation>%1: a whole number from 0 to 18446744073709551615 is needed, not “%2”.</translation>
    </message>
    <message>
        <source>Число тел</source>
        <translation>Number of bodies</translation>
    </message>
    <message>
        <source>%1: нужно целое число от 1 до %2, а не «%3».</source>
        <translation>%1: a whole number from 1 to %2 is needed, not “%3”.</translation>
    </message>
    <message>
        <source>Значения этой системы не умещаются в числах одинарной точности.</source>
        <translation>The values of this system do not fit in single precision.</translation>
    </message>
    <message>
        <source>Солнечная система на дату</source>
        <translation>Solar system on a date</translation>
    </message>
    <message>
        <source>Дата и время (TT)</source>
        <translation>Date and time (TT)</translation>
    </message>
    <message>
        <source>TT — земное время (Terrestrial Time), шкала эфемерид. Оно идёт впереди всемирного времени UTC примерно на 69 секунд.</source>
        <translation>TT is Terrestrial Time, the time scale of the ephemerides. It runs ahead of Coordinated Universal Time (UTC) by about 69 seconds.</translation>
    </message>
    <message>
        <source>С 1000 по 3000 год</source>
        <translation>Years 1000 to 3000</translation>
    </message>
    <message>
        <source>Дата: нужен день с 1000 по 3000 год, а не %1.</source>
        <translation>Date: a day from the year 1000 to 3000 is needed, not %1.</translation>
    </message>
    <message>
        <source>Скопление</source>
        <translation>Cluster</translation>
    </message>
    <message>
        <source>Полная масса</source>
        <translation>Total mass</translation>
    </message>
    <message>
        <source>Масштаб (радиус Пламмера)</source>
        <translation>Scale (Plummer radius)</translation>
    </message>
    <message>
        <source>Начальное число случайного генератора</source>
        <translation>Random generator seed</translation>
    </message>
    <message>
        <source>Диск</source>
        <translation>Disc</translation>
    </message>
    <message>
        <source>Масса центрального тела</source>
        <translation>Mass of the central body</translation>
    </message>
    <message>
        <source>Внутренний радиус</source>
        <translation>Inner radius</translation>
    </message>
    <message>
        <source>Внешний радиус</source>
        <translation>Outer radius</translation>
    </message>
    <message>
        <source>Внешний радиус должен быть больше внутреннего.</source>
        <translation>The outer radius must be larger than the inner one.</translation>
    </message>
    <message>
        <source>Двойная звезда</source>
        <translation>Binary star</translation>
    </message>
    <message>
        <source>Масса первой звезды</source>
        <translation>Mass of the first star</translation>
    </message>
    <message>
        <source>Масса второй звезды</source>
        <translation>Mass of the second star</translation>
    </message>
    <message>
        <source>%1: нужно число от 0 до 1, не включая 1, а не «%2».</source>
        <translation>%1: a number from 0 up to but not including 1 is needed, not “%2”.</translation>
    </message>
    <message>
        <source>Следовать за телом</source>
        <translation>Follow the body</translation>
    </message>
    <message>
        <source>Снять выбор</source>
        <translation>Clear the selection</translation>
    </message>
    <message>
        <source>Радиус</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>Положение x, y, z</source>
        <translation>Position x, y, z</translation>
    </message>
    <message>
        <source>Скорость</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Главное тело</source>
        <translation>Primary</translation>
    </message>
    <message>
        <source>Расстояние до него</source>
        <translation>Distance to it</translation>
    </message>
    <message>
        <source>Скорость относительно него</source>
        <translation>Speed relative to it</translation>
    </message>
    <message>
        <source>Орбита</source>
        <translation>Orbit</translation>
    </message>
    <message>
        <source>Период</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Ближайшее тело</source>
        <translation>Nearest body</translation>
    </message>
    <message>
        <source>не замкнута</source>
        <translation>not closed</translation>
    </message>
    <message>
        <source>%1 (не связано с ним)</source>
        <translation>%1 (not bound to it)</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>кг</source>
        <translation>kg</translation>
    </message>
    <message>
        <source>м</source>
        <translation>m</translation>
    </message>
    <message>
        <source>км</source>
        <translation>km</translation>
    </message>
    <message>
        <source>а.е.</source>
        <translation>au</translation>
    </message>
    <message>
        <source>м/с</source>
        <translation>m/s</translation>
    </message>
    <message>
        <source>км/с</source>
        <translation>km/s</translation>
    </message>
    <message>
        <source>Сведения о теле: %1</source>
        <translation>Body details: %1</translation>
    </message>
    <message>
        <source>Скопление из 254 звёзд</source>
        <translation>Cluster of 254 stars</translation>
    </message>
    <message>
        <source>Земля и Луна</source>
        <translation>Earth and Moon</translation>
    </message>
    <message>
        <source>Восьмёрка из трёх звёзд</source>
        <translation>Figure eight of three stars</translation>
    </message>
    <message>
        <source>Солнечная система</source>
        <translation>Solar system</translation>
    </message>
    <message>
        <source>высокая точность, %1 внутр. шаг/с</source>
        <translation>high accuracy, %1 internal steps/s</translation>
    </message>
    <message>
        <source>Метод</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>Схема программы</source>
        <translation>Program&apos;s scheme</translation>
    </message>
    <message>
        <source>Высокая точность</source>
        <translation>High accuracy</translation>
    </message>
    <message>
        <source>Хронология</source>
        <translation>Timeline</translation>
    </message>
    <message>
        <source>Перейти к шагу…</source>
        <translation>Go to step…</translation>
    </message>
    <message>
        <source>Шаг %1 из %2</source>
        <translation>Step %1 of %2</translation>
    </message>
    <message>
        <source>Шага %1 нет в записи: записаны шаги с %2 по %3.</source>
        <translation>Step %1 is not in the record: steps %2 to %3 are recorded.</translation>
    </message>
    <message>
        <source>Нужен номер шага или время с единицей (с, мин, ч, сут, лет), например «40 сут» или «1,5 года», а не «%1».</source>
        <translation>A step number or a time with its unit (s, min, h, d, yr) is needed, such as “40 d” or “1.5 yr”, not “%1”.</translation>
    </message>
    <message>
        <source>Времени %1 нет в записи: записано время с %2 по %3.</source>
        <translation>The time %1 is not in the record: it runs from %2 to %3.</translation>
    </message>
    <message>
        <source>Перейти к шагу</source>
        <translation>Go to step</translation>
    </message>
    <message>
        <source>Шаг или время</source>
        <translation>Step or time</translation>
    </message>
    <message>
        <source>Например: 1000, 40 сут, 1,5 года, 3600 с</source>
        <translation>For example: 1000, 40 d, 1.5 yr, 3600 s</translation>
    </message>
    <message>
        <source>Округление до одинарной точности: %1; %2</source>
        <translation>Rounding to single precision: %1; %2</translation>
    </message>
    <message>
        <source>Округление до одинарной точности, положение потеряно: %1; %2</source>
        <translation>Rounding to single precision, position lost: %1; %2</translation>
    </message>
    <message>
        <source>«%1» ≈ %2</source>
        <translation>“%1” ≈ %2</translation>
    </message>
    <message>
        <source>включите расширенную точность (E)</source>
        <translation>turn on extended precision (E)</translation>
    </message>
    <message>
        <source>тыс. км</source>
        <translation>thousand km</translation>
    </message>
    <message>
        <source>млн км</source>
        <translation>million km</translation>
    </message>
    <message>
        <source>млрд км</source>
        <translation>billion km</translation>
    </message>
    <message>
        <source>Дрейф одинарной точности</source>
        <translation>Single-precision drift</translation>
    </message>
    <message>
        <source>%1: нужно время больше нуля — число в секундах или с единицей времени (с, мин, ч, сут, год), а не «%2».</source>
        <translation>%1: a time greater than zero is needed — a number of seconds or with a unit of time (s, min, h, d, yr), not “%2”.</translation>
    </message>
    <message>
        <source>Записать видео</source>
        <translation>Record video</translation>
    </message>
    <message>
        <source>Файл .mp4 (H.264) или .gif; без окончания — .mp4</source>
        <translation>An .mp4 (H.264) or .gif file; without an ending, .mp4</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Время прогона</source>
        <translation>Run time</translation>
    </message>
    <message>
        <source>1 год</source>
        <translation>1 yr</translation>
    </message>
    <message>
        <source>Сколько времени прогона записать, от того, где он стоит: в секундах или с единицей времени — с, мин, ч, сут, год</source>
        <translation>How much of the run to record, from where it stands: in seconds or with a unit of time — s, min, h, d, yr</translation>
    </message>
    <message>
        <source>Кадров в секунду</source>
        <translation>Frames per second</translation>
    </message>
    <message>
        <source>Размер кадра</source>
        <translation>Frame size</translation>
    </message>
    <message>
        <source>Как вид (%1×%2)</source>
        <translation>As the view (%1×%2)</translation>
    </message>
    <message>
        <source>Времени прогона в секунде фильма</source>
        <translation>Run time per second of film</translation>
    </message>
    <message>
        <source>Пока не задано своё, десятая часть записываемого времени: фильм в 10 секунд</source>
        <translation>Until you type your own, a tenth of the time recorded: a 10-second film</translation>
    </message>
    <message>
        <source>Укажите файл, в который записать видео.</source>
        <translation>Give the file to record the video into.</translation>
    </message>
    <message>
        <source>Вид слишком мал для кадра: растяните окно или выберите другой размер.</source>
        <translation>The view is too small for a frame: enlarge the window or choose another size.</translation>
    </message>
    <message>
        <source>Кадров в секунду: у GIF не больше %1, а не %2.</source>
        <translation>Frames per second: a GIF has at most %1, not %2.</translation>
    </message>
    <message>
        <source>Кадру %1×%2 нужно около %3 ГБ памяти, а свободно %4 ГБ: выберите размер меньше.</source>
        <translation>A %1×%2 frame needs about %3 GB of memory, and %4 GB is free: choose a smaller size.</translation>
    </message>
    <message>
        <source>Кадру %1×%2 нужно около %3 ГБ адресного пространства, а предел программы оставляет %4 ГБ: выберите размер меньше.</source>
        <translation>A %1×%2 frame needs about %3 GB of address space, and the program&apos;s limit leaves it %4 GB: choose a smaller size.</translation>
    </message>
    <message>
        <source>Сначала выберите шаг ползунком: при нуле прогон стоит.</source>
        <translation>Choose a step with the slider first: at zero the run stands still.</translation>
    </message>
    <message>
        <source>Кадров в секунду: нужно целое число от 1 до %1, а не «%2».</source>
        <translation>Frames per second: a whole number from 1 to %1 is needed, not “%2”.</translation>
    </message>
    <message>
        <source>Кадров вышло бы больше %1 (час фильма): увеличьте время прогона в секунде фильма.</source>
        <translation>That would be more than %1 frames (an hour of film): increase the run time per second of film.</translation>
    </message>
    <message>
        <source>Между кадрами вышло бы больше %1 шагов: увеличьте шаг ползунком или уменьшите время прогона в секунде фильма.</source>
        <translation>That would be more than %1 steps between frames: increase the step with the slider or decrease the run time per second of film.</translation>
    </message>
    <message>
        <source>%1, %2×%3: кадров %4 (%5 с фильма), между кадрами %6 шаг. по %7 с, всего шагов %8.</source>
        <translation>%1, %2×%3: %4 frames (%5 s of film), %6 steps of %7 s between frames, %8 steps in all.</translation>
    </message>
    <message>
        <source>время</source>
        <comment>what a column takes</comment>
        <translation>a time</translation>
    </message>
    <message>
        <source>Записать видео…</source>
        <translation>Record video…</translation>
    </message>
    <message>
        <source>Видео MP4 (*.mp4)</source>
        <translation>MP4 video (*.mp4)</translation>
    </message>
    <message>
        <source>Анимация GIF (*.gif)</source>
        <translation>GIF animation (*.gif)</translation>
    </message>
    <message>
        <source>Видео записывает прогон: сначала откройте или создайте набор тел.</source>
        <translation>A video records the run: open or create a set of bodies first.</translation>
    </message>
    <message>
        <source>Видео записывает прогон шаг за шагом: сначала выберите шаг ползунком.</source>
        <translation>A video records the run step by step: choose a step with the slider first.</translation>
    </message>
    <message>
        <source>Видео не записано: %1.</source>
        <translation>The video was not recorded: %1.</translation>
    </message>
    <message>
        <source>видеокарта не рисует вне окна</source>
        <translation>the graphics cannot draw outside a window</translation>
    </message>
    <message>
        <source>видеокарта не рисует кадр %1×%2</source>
        <translation>the graphics cannot draw a frame of %1×%2</translation>
    </message>
    <message>
        <source>Запись видео: %1</source>
        <translation>Recording video: %1</translation>
    </message>
    <message>
        <source>папки %1 нет</source>
        <translation>the folder %1 does not exist</translation>
    </message>
    <message>
        <source>на диске нет места</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>файл слишком велик для диска</source>
        <translation>the file is too large for the disk</translation>
    </message>
    <message>
        <source>нет права записать файл %1</source>
        <translation>no permission to write the file %1</translation>
    </message>
    <message>
        <source>%1 — папка, а не файл</source>
        <translation>%1 is a folder, not a file</translation>
    </message>
    <message>
        <source>%1 — не обычный файл</source>
        <translation>%1 is not a regular file</translation>
    </message>
    <message>
        <source>не хватило памяти на кадр %1×%2</source>
        <translation>there was not enough memory for a %1×%2 frame</translation>
    </message>
</context>
<context>
    <name>sferion::TPlotWindow</name>
    <message>
        <source>Таблица CSV (*.csv)</source>
        <translation>CSV table (*.csv)</translation>
    </message>
    <message>
        <source>Графики</source>
        <translation>Plots</translation>
    </message>
    <message>
        <source>Ошибка энергии |ΔE/E₀|</source>
        <translation>Energy error |ΔE/E₀|</translation>
    </message>
    <message>
        <source>Импульс и центр масс</source>
        <translation>Momentum and centre of mass</translation>
    </message>
    <message>
        <source>|Δp| / Σm|v₀|</source>
        <translation>|Δp| / Σm|v₀|</translation>
    </message>
    <message>
        <source>смещение центра масс, м</source>
        <translation>centre of mass drift, m</translation>
    </message>
    <message>
        <source>|ΔE/E₀|</source>
        <translation>|ΔE/E₀|</translation>
    </message>
    <message>
        <source>Расстояние между телами, м</source>
        <translation>Distance between the bodies, m</translation>
    </message>
    <message>
        <source>расстояние</source>
        <translation>distance</translation>
    </message>
    <message>
        <source>сближения</source>
        <translation>close approaches</translation>
    </message>
    <message>
        <source>Снимок PNG…</source>
        <translation>PNG picture…</translation>
    </message>
    <message>
        <source>Таблица CSV…</source>
        <translation>CSV table…</translation>
    </message>
    <message>
        <source>t, %1</source>
        <translation>t, %1</translation>
    </message>
    <message>
        <source>Изображение PNG (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>год|года|лет</source>
        <translation>year|years</translation>
    </message>
    <message>
        <source>лет</source>
        <translation>years</translation>
    </message>
    <message>
        <source>сут</source>
        <translation>days</translation>
    </message>
    <message>
        <source>ч</source>
        <translation>h</translation>
    </message>
    <message>
        <source>мин</source>
        <translation>min</translation>
    </message>
    <message>
        <source>с</source>
        <translation>s</translation>
    </message>
    <message>
        <source>@xPoint %1, @yPoint м</source>
        <translation>@xPoint %1, @yPoint m</translation>
    </message>
    <message>
        <source>от нуля</source>
        <translation>from zero</translation>
    </message>
    <message>
        <source>Оскулирующая орбита второго тела вокруг первого: большая полуось, эксцентриситет, наклонение к плоскости z = 0 и период</source>
        <translation>The osculating orbit of the second body about the first: semi-major axis, eccentricity, inclination to the plane z = 0 and period</translation>
    </message>
    <message>
        <source>Орбита: a = %1 м, e = %2, i = %3°, T = %4 %5</source>
        <translation>Orbit: a = %1 m, e = %2, i = %3°, T = %4 %5</translation>
    </message>
    <message>
        <source>Орбита: не замкнута, e = %1 ≥ 1</source>
        <translation>Orbit: not closed, e = %1 ≥ 1</translation>
    </message>
</context>
<context>
    <name>sferion::TTimelineWindow</name>
    <message>
        <source>Хронология</source>
        <translation>Timeline</translation>
    </message>
    <message>
        <source>К началу записи</source>
        <translation>To the start of the record</translation>
    </message>
    <message>
        <source>На контрольную точку назад</source>
        <translation>One checkpoint back</translation>
    </message>
    <message>
        <source>На контрольную точку вперёд</source>
        <translation>One checkpoint forward</translation>
    </message>
    <message>
        <source>К концу записи</source>
        <translation>To the end of the record</translation>
    </message>
    <message>
        <source>Перейти к шагу…</source>
        <translation>Go to step…</translation>
    </message>
    <message>
        <source>Ctrl+G</source>
        <translation>Ctrl+G</translation>
    </message>
</context>
</TS>
